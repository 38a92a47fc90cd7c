/*
 * A combo box of the drives, each entry shown as "c: [label]" and holding the drive's letter as
 * its item data. Every lookup goes by that letter. The list is read again each time the popup
 * opens, and asking for or setting a drive that is missing raises a DeviceUnavailable error.
 */
#include "platform/drive_list_box.h"

#include <QSignalBlocker>

#include "platform/vb_error.h"
#include "platform/windows_path.h"

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent) {
    readDrives();
    // Starts on c: when it is listed, else on the first entry.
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
    // Only the first character counts, so "D:\x" and "d" both pick d:; an empty string matches
    // nothing and throws.
    const int index = drive.isEmpty() ? -1 : indexOf(drive[0]);
    if (index < 0)
        throw VbError(ErrorNumber::DeviceUnavailable);
    setCurrentIndex(index); // raises the Change at once when the drive changes
}

void DriveListBox::showPopup() {
    const QChar chosen = currentIndex() >= 0 ? itemData(currentIndex()).toChar() : QChar();
    int keep = -1;
    {
        // Signals are blocked while the list is cleared and rebuilt, so restoring the same drive
        // raises no change.
        const QSignalBlocker quiet(this);
        readDrives();
        keep = indexOf(chosen);
        setCurrentIndex(keep);
    }
    // A chosen drive that has gone leaves the first one chosen, which is a change of drive.
    if (keep < 0 && count() > 0)
        setCurrentIndex(0);
    QComboBox::showPopup();
}

void DriveListBox::readDrives() {
    clear();
    for (const DriveEntry &drive : windowsPath::driveTable())
        addItem(entryText(drive.letter, drive.label), QVariant(drive.letter));
}

int DriveListBox::indexOf(QChar letter) const {
    for (int i = 0; i < count(); ++i) {
        // The asked letter is lowered, so an entry matches only when its stored letter is
        // lowercase.
        if (itemData(i).toChar() == letter.toLower())
            return i;
    }
    return -1;
}
