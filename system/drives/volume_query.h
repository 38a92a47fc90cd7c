#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "system/files/windows_path.h"

// The system's volume functions as the drive information control calls them: roots and labels
// are 8-bit texts in the system's code page ("c:/", "c:\"). A root without a drive ("C\") is a
// folder relative to the current one, as the system takes it.
class VolumeQuery {
public:
    // The drive-type codes.
    enum DriveTypeCode : unsigned {
        Unknown = 0,
        NoRootDir = 1,
        Removable = 2,
        Fixed = 3,
        Remote = 4,
        CdRom = 5,
        RamDisk = 6,
    };

    virtual ~VolumeQuery() = default;
    virtual unsigned driveType(const QByteArray &rootPath) = 0;
    // The outputs are written only on success.
    virtual bool diskFreeSpace(const QByteArray &directory, quint64 &freeBytesAvailableToCaller,
                               quint64 &totalBytes, quint64 &totalFreeBytes) = 0;
    // The texts go into the given buffers, NUL-ended within their size; on failure nothing is
    // written.
    virtual bool volumeInformation(const QByteArray &rootPath, QByteArray &volumeNameBuffer,
                                   quint32 &volumeSerialNumber, quint32 &maximumComponentLength,
                                   quint32 &fileSystemFlags, QByteArray &fileSystemNameBuffer) = 0;
    virtual bool setVolumeLabel(const QByteArray &rootPath, const QByteArray &volumeName) = 0;
};

// Answers from the drive table, statvfs, the volume records and the file systems' own
// labelling programs.
class SystemVolumeQuery : public VolumeQuery {
public:
    unsigned driveType(const QByteArray &rootPath) override;
    bool diskFreeSpace(const QByteArray &directory, quint64 &freeBytesAvailableToCaller,
                       quint64 &totalBytes, quint64 &totalFreeBytes) override;
    bool volumeInformation(const QByteArray &rootPath, QByteArray &volumeNameBuffer,
                           quint32 &volumeSerialNumber, quint32 &maximumComponentLength,
                           quint32 &fileSystemFlags, QByteArray &fileSystemNameBuffer) override;
    bool setVolumeLabel(const QByteArray &rootPath, const QByteArray &volumeName) override;
};

// The program's one instance; SystemVolumeQuery unless a test installs another, which then
// serves the whole process until nullptr puts SystemVolumeQuery back.
VolumeQuery &volumeQuery();
void setVolumeQuery(VolumeQuery *replacement);

namespace volumeFacts {

// The drive that a root text names ("d:\", "D:/"); nothing for any other text.
std::optional<DriveEntry> driveOfRoot(const QString &rootPath);
// The type code of a drive in the table; removableDevice: the block device says it is.
unsigned typeOf(const DriveEntry &drive, bool removableDevice);
// The serial as the system reports it, from the volume's UUID and file system.
quint32 serialFromUuid(const QString &uuid, const QString &fileSystem);
// The file system's name as a Windows user knows it, else the Linux name.
QString fileSystemName(const QString &type, const QString &version);

} // namespace volumeFacts
