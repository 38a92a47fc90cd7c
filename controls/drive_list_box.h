#pragma once

#include <QComboBox>
#include <QString>

// The platform's drive list: one entry per drive of the drive table, shown as the letter, a
// colon and, where the volume has one, its label in brackets ("d: [IPOD]"). Its Change is
// currentIndexChanged, raised whenever the chosen drive changes, by the user or by code.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);

    // The chosen drive as shown; an error when none is chosen.
    QString Drive() const;
    // Chooses the drive whose letter the text begins with ("d", "D:", "d:\x"); an error, and
    // the list unchanged, when no drive of the list has that letter.
    void setDrive(const QString &drive);

    // The entry shown for a drive.
    static QString entryText(QChar letter, const QString &label);

    // The list is read again as it drops down, so a player mounted meanwhile can be picked.
    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void readDrives();
    int indexOf(QChar letter) const;
};
