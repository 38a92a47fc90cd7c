#include "drive_info/kw_drive.h"

#include <sys/statvfs.h>

#include "platform/windows_path.h"

kwDrive::kwDrive(QWidget *host, Ambient ambient) : QWidget(host), m_ambient(std::move(ambient)) {
    hide();
}

void kwDrive::GetInfo(const QString &DriveLetter) {
    m_driveType = 0;
    m_driveSpaceAvailable = m_driveSpaceTotal = m_driveSpaceFree = 0;
    m_driveLabel.clear();
    m_driveFileSystem.clear();
    m_driveSerial = QStringLiteral("0000-0000");
    if (const auto root = windowsPath::resolve(DriveLetter + u'\\')) {
        struct statvfs figures {};
        if (statvfs(root->toLocal8Bit().constData(), &figures) == 0) {
            m_driveSpaceAvailable = double(figures.f_bavail) * double(figures.f_frsize);
            m_driveSpaceTotal = double(figures.f_blocks) * double(figures.f_frsize);
            m_driveSpaceFree = double(figures.f_bfree) * double(figures.f_frsize);
        }
    }
    m_drive = DriveLetter;
}

bool kwDrive::SetDriveLabel(const QString &) {
    return false;
}

void kwDrive::InitProperties() {
}

void kwDrive::ReadProperties(const PropertyBag &) {
}

void kwDrive::WriteProperties(PropertyBag &) const {
}
