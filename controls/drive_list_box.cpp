#include "controls/drive_list_box.h"

#include <QSignalBlocker>
#include <QWheelEvent>

#include "core/vb_error.h"
#include "system/files/windows_path.h"

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent) {
    readDrives();
    const int systemDrive = indexOf(u'c');
    setCurrentIndex(systemDrive >= 0 ? systemDrive : 0);
}

QString DriveListBox::entryText(QChar letter, const QString &label) {
    QString text = QString(letter.toLower()) + u':';
    if (!label.isEmpty())
        text += QStringLiteral(" [%1]").arg(label);
    return text;
}

QString DriveListBox::Drive() const {
    if (currentIndex() < 0)
        throw VbError(ErrorNumber::DeviceUnavailable);
    return currentText();
}

void DriveListBox::setDrive(const QString &drive) {
    const int index = drive.isEmpty() ? -1 : indexOf(drive[0]);
    if (index < 0)
        throw VbError(ErrorNumber::DeviceUnavailable);
    setCurrentIndex(index); // raises the Change at once when the drive changes
}

void DriveListBox::showPopup() {
    // Reading the drives again never changes the choice: a chosen drive that has gone stays
    // in the list, shown as it was, until the user picks another.
    const int chosen = currentIndex();
    const QString chosenText = chosen >= 0 ? itemText(chosen) : QString();
    const QVariant chosenLetter = chosen >= 0 ? itemData(chosen) : QVariant();
    {
        const QSignalBlocker quiet(this);
        readDrives();
        if (chosen >= 0) {
            int keep = indexOf(chosenLetter.toChar());
            if (keep < 0) {
                keep = 0;
                while (keep < count() && itemData(keep).toChar() < chosenLetter.toChar())
                    ++keep;
                insertItem(keep, chosenText, chosenLetter);
            }
            setCurrentIndex(keep);
        }
    }
    QComboBox::showPopup();
}

void DriveListBox::wheelEvent(QWheelEvent *event) {
    // A turn of the wheel on the way past must not change the player's drive.
    event->ignore();
}

void DriveListBox::readDrives() {
    clear();
    for (const DriveEntry &drive : windowsPath::driveTable())
        addItem(entryText(drive.letter, drive.label), QVariant(drive.letter));
}

int DriveListBox::indexOf(QChar letter) const {
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toChar() == letter.toLower())
            return i;
    }
    return -1;
}
