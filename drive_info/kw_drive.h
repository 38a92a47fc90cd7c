#pragma once

#include "platform/property_bag.h"

#include <QLabel>
#include <QString>
#include <QWidget>

// Reports one drive's type, space, label, serial and file system; the figures are those of
// the last GetInfo, and every property refuses assignment.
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

    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

private:
    Ambient m_ambient;
    qint16 m_driveType = 0;
    double m_driveSpaceFree = 0;
    double m_driveSpaceTotal = 0;
    double m_driveSpaceAvailable = 0;
    QString m_driveLabel;
    QString m_driveSerial;
    QString m_driveFileSystem;
    QString m_drive = QStringLiteral("C");
};
