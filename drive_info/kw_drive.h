#pragma once

#include <QString>
#include <QWidget>

#include "controls/property_bag.h"

class QLabel;

// The serial as the control shows it: eight upper-case hexadecimal digits, "-" after four.
QString driveSerialText(quint32 serial);

// Reports one drive's type, space, label, serial and file system; the figures are those of
// the last GetInfo, and every property refuses assignment. Invisible while its host runs.
class kwDrive : public QWidget {
    Q_OBJECT
public:
    explicit kwDrive(QWidget *host, Ambient ambient = {});

    void GetInfo(const QString &DriveLetter);
    bool SetDriveLabel(const QString &newLabel);

    int DriveType() const { return m_driveType; }
    double DriveSpaceFree() const { return m_driveSpaceFree; }
    double DriveSpaceTotal() const { return m_driveSpaceTotal; }
    double DriveSpaceAvailable() const { return m_driveSpaceAvailable; }
    QString DriveLabel() const { return m_driveLabel; }
    QString DriveSerial() const { return m_driveSerial; }
    QString DriveFileSystem() const { return m_driveFileSystem; }
    QString Drive() const { return m_drive; }

    // Each refuses with VbError: 387 while the host is designed, 382 while it runs.
    void LetDriveType(int New_DriveType);
    void LetDriveSpaceFree(double New_DriveSpaceFree);
    void LetDriveSpaceTotal(double New_DriveSpaceTotal);
    void LetDriveSpaceAvailable(double New_DriveSpaceAvailable);
    void LetDriveLabel(const QString &New_DriveLabel);
    void LetDriveSerial(const QString &New_DriveSerial);
    void LetDriveFileSystem(const QString &New_DriveFileSystem);
    void LetDrive(const QString &New_Drive);

    // Persistence with the host window's stored layout.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;
    // Makes the control exactly its picture; drawn only while the host is designed.
    void Paint();

    QLabel *Image1() const { return m_image1; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[noreturn]] void refuseSetting() const;

    Ambient m_ambient;
    QLabel *m_image1;
    qint16 m_driveType = 0;
    double m_driveSpaceFree = 0;
    double m_driveSpaceTotal = 0;
    double m_driveSpaceAvailable = 0;
    QString m_driveLabel;
    QString m_driveSerial;
    QString m_driveFileSystem;
    QString m_drive = QStringLiteral("C");
};
