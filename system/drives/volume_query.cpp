/*
 * Answers Windows-style volume calls for drive roots such as "d:\" by mapping the root text to a
 * drive entry, then reading facts about its mount and device. The mount supplies statvfs figures,
 * the device's records supply label, UUID and type, and sysfs supplies the removable flag.
 * driveType, volumeInformation and setVolumeLabel each start by resolving the root text through
 * volumeFacts::driveOfRoot, while diskFreeSpace opens any folder of the volume. The volumeFacts
 * functions hold the pure conversions they share. volumeQuery hands out an installed replacement
 * when setVolumeQuery has set one, else a single static SystemVolumeQuery.
 */
#include "system/drives/volume_query.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "core/code_page.h"
#include "core/local_names.h"
#include "system/drives/volume_records.h"
#include "system/files/local_path.h"
#include "system/files/unique_fd.h"
#include "system/files/windows_path.h"

namespace {

// One static pointer shared by volumeQuery and setVolumeQuery, returned by reference so both read
// and write the same slot; nullptr means nothing is installed.
VolumeQuery *&installed() {
    static VolumeQuery *query = nullptr;
    return query;
}

constexpr const char *ramDiskTypes[] = {"tmpfs", "ramfs"};
constexpr const char *cdRomTypes[] = {"iso9660", "udf"};
constexpr const char *remoteTypes[] = {
    "nfs", "nfs4", "cifs",      "smb3",  "smbfs",      "ncpfs",       "9p",
    "afs", "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.rclone", "fuse.davfs2"};
// Each ends in a slash so that it matches only folders inside it: "/mediafiles" is not taken as a
// media folder.
constexpr const char *mediaFolders[] = {"/media/", "/run/media/"};

// Whole, case-sensitive comparison of the type against each listed name.
bool isOneOf(const QString &type, const auto &types) {
    return std::any_of(std::begin(types), std::end(types),
                       [&](const char *known) { return type == QLatin1String(known); });
}

struct FileSystemName {
    const char *type;
    const char *version; // empty: any
    const char *name;
};

// The first matching row wins, so the "FAT32" row must stay above the any-version vfat row: vfat
// with version "FAT16" falls through to "FAT".
constexpr FileSystemName windowsNames[] = {
    {"vfat", "FAT32", "FAT32"}, {"vfat", "", "FAT"},  {"msdos", "", "FAT"},
    {"exfat", "", "exFAT"},     {"ntfs", "", "NTFS"}, {"ntfs3", "", "NTFS"},
    {"iso9660", "", "CDFS"},    {"udf", "", "UDF"},
};

struct LabelProgram {
    const char *type;
    const char *program;
    bool takesOptions; // then "--" ends them, so a label such as "-r" stays a label
};

// Looked up by exact type, and the first match wins; a type not listed cannot be relabelled.
constexpr LabelProgram labelPrograms[] = {
    {"vfat", "fatlabel", true},  {"msdos", "fatlabel", true},  {"exfat", "exfatlabel", true},
    {"ntfs", "ntfslabel", true}, {"ntfs3", "ntfslabel", true}, {"ext2", "e2label", false},
    {"ext3", "e2label", false},  {"ext4", "e2label", false},
};

// The block device's own word, or its disk's for a partition.
bool isRemovableDevice(const QString &device) {
    const QString folder = volumeRecords::blockFolder(device);
    if (folder.isEmpty())
        return false;
    // A partition's folder has no "removable" file, so the parent folder, its disk's, is read
    // instead.
    QDir block(folder);
    if (!block.exists(QStringLiteral("removable")))
        block.cdUp();
    QFile flag(block.filePath(QStringLiteral("removable")));
    // Only the text "1" counts; a missing or unreadable file means not removable.
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

std::optional<struct statvfs> figuresOf(const QString &path) {
    struct statvfs figures {};
    if (statvfs(localNames::encode(path).constData(), &figures) != 0)
        return std::nullopt;
    return figures;
}

// Copies the text and a NUL into the buffer, cut to fit.
void fillBuffer(QByteArray &buffer, const QByteArray &text) {
    // With an empty buffer there is no room even for the NUL, so nothing is written. The buffer's
    // size is its capacity and is never changed. For example, a 4-byte buffer given "DATA"
    // receives "DAT" and a NUL.
    if (buffer.isEmpty())
        return;
    const qsizetype length = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.constData(), size_t(length));
    buffer[length] = '\0';
}

// Searches PATH first, then /usr/sbin and /sbin, which a user's PATH may lack.
QString findProgram(const QString &name) {
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

bool runLabelProgram(const LabelProgram &labeller, const QString &device, const QString &label) {
    const QString program = findProgram(QString::fromLatin1(labeller.program));
    if (program.isEmpty())
        return false;
    QStringList arguments;
    if (labeller.program == QLatin1String("fatlabel") && label.isEmpty())
        arguments = {QStringLiteral("--reset"), QStringLiteral("--"), device}; // refuses ""
    else if (labeller.takesOptions)
        arguments = {QStringLiteral("--"), device, label};
    else
        arguments = {device, label};
    QProcess process;
    // Standard input is the null device, so a program that asks a question reads end of file
    // rather than waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Waits up to 60 seconds. On a timeout the process is killed and reaped before false is
    // returned.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // A crash counts as failure even when its exit code reads 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString typeOfVolume(const VolumeRecord &record, const DriveEntry &drive) {
    // The probe's type is preferred, and the drive table's type is used only when the probe found
    // none.
    return record.type.isEmpty() ? drive.fsType : record.type;
}

} // namespace

namespace volumeFacts {

std::optional<DriveEntry> driveOfRoot(const QString &rootPath) {
    // Exactly a letter, a colon and one slash or backslash: "c:" and "C\" give nothing.
    if (rootPath.size() != 3 || rootPath[1] != u':' ||
        (rootPath[2] != u'\\' && rootPath[2] != u'/'))
        return std::nullopt;
    // Lowercased, so "D:/" and "d:\" find the same drive.
    const char16_t letter = rootPath[0].toLower().unicode();
    if (letter < u'a' || letter > u'z')
        return std::nullopt;
    return windowsPath::findDrive(QChar(letter));
}

// The file system type is checked first, so a tmpfs mounted under /media is still RamDisk. The
// removable tests come next, and Unknown is returned only when the entry has neither type nor
// device.
unsigned typeOf(const DriveEntry &drive, bool removableDevice) {
    if (isOneOf(drive.fsType, ramDiskTypes))
        return VolumeQuery::RamDisk;
    if (isOneOf(drive.fsType, cdRomTypes))
        return VolumeQuery::CdRom;
    if (isOneOf(drive.fsType, remoteTypes))
        return VolumeQuery::Remote;
    // With a slash appended, "/media/usb" becomes "/media/usb/" and matches "/media/".
    const QString folder = drive.mountRoot + u'/';
    if (removableDevice ||
        std::any_of(std::begin(mediaFolders), std::end(mediaFolders),
                    [&](const char *media) { return folder.startsWith(QLatin1String(media)); }))
        return VolumeQuery::Removable;
    if (drive.fsType.isEmpty() && drive.device.isEmpty())
        return VolumeQuery::Unknown;
    return VolumeQuery::Fixed;
}

// Keeps only hex digits: "1234-ABCD" gives 0x1234ABCD. An NTFS UUID of 16 digits gives its last 8,
// other types their first 8. An empty UUID converts to 0.
quint32 serialFromUuid(const QString &uuid, const QString &fileSystem) {
    QString digits;
    for (const QChar c : uuid) {
        if (QStringLiteral("0123456789abcdefABCDEF").contains(c))
            digits.append(c);
    }
    // NTFS has a 64-bit serial, of which the system reports the lower half.
    const bool lowerHalf = fileSystem == QLatin1String("ntfs") || fileSystem == u"ntfs3";
    digits = lowerHalf ? digits.right(8) : digits.left(8);
    return digits.toUInt(nullptr, 16);
}

QString fileSystemName(const QString &type, const QString &version) {
    for (const FileSystemName &known : windowsNames) {
        if (type == QLatin1String(known.type) &&
            (*known.version == '\0' || version == QLatin1String(known.version)))
            return QString::fromLatin1(known.name);
    }
    // With no matching row the Linux name is returned unchanged, such as "ext4".
    return type;
}

} // namespace volumeFacts

VolumeQuery &volumeQuery() {
    static SystemVolumeQuery system;
    return installed() ? *installed() : system;
}

void setVolumeQuery(VolumeQuery *replacement) {
    installed() = replacement;
}

// NoRootDir when the text names no drive or its mount root is not a local folder.
unsigned SystemVolumeQuery::driveType(const QByteArray &rootPath) {
    const auto drive = volumeFacts::driveOfRoot(codePage::toUnicode(rootPath));
    if (!drive || !isLocalFolder(localNames::encode(drive->mountRoot)))
        return NoRootDir;
    return volumeFacts::typeOf(*drive, isRemovableDevice(drive->device));
}

// O_PATH opens the folder without needing read permission. The figures are counted in fragments of
// f_frsize bytes: with f_frsize 4096 and f_bavail 1000, the caller may use 4,096,000 bytes.
// f_bavail leaves out the blocks reserved for the superuser, which f_bfree includes.
bool SystemVolumeQuery::diskFreeSpace(const QByteArray &directory,
                                      quint64 &freeBytesAvailableToCaller, quint64 &totalBytes,
                                      quint64 &totalFreeBytes) {
    // Any folder of a volume will do, as with the system's own call.
    const UniqueFd folder(windowsPath::open(codePage::toUnicode(directory), O_PATH | O_DIRECTORY));
    struct statvfs figures {};
    if (!folder.valid() || fstatvfs(folder.get(), &figures) != 0)
        return false;
    freeBytesAvailableToCaller = quint64(figures.f_bavail) * figures.f_frsize;
    totalBytes = quint64(figures.f_blocks) * figures.f_frsize;
    totalFreeBytes = quint64(figures.f_bfree) * figures.f_frsize;
    return true;
}

bool SystemVolumeQuery::volumeInformation(const QByteArray &rootPath, QByteArray &volumeNameBuffer,
                                          quint32 &volumeSerialNumber,
                                          quint32 &maximumComponentLength, quint32 &,
                                          QByteArray &fileSystemNameBuffer) {
    const auto drive = volumeFacts::driveOfRoot(codePage::toUnicode(rootPath));
    if (!drive)
        return false;
    const auto figures = figuresOf(drive->mountRoot);
    if (!figures)
        return false;
    // A drive without a device gives an empty record, so the label falls back to the drive
    // table's.
    const VolumeRecord record = volumeRecords::read(drive->device);
    const QString type = typeOfVolume(record, *drive);
    fillBuffer(volumeNameBuffer,
               codePage::fromUnicode(record.label.isEmpty() ? drive->label : record.label));
    // Gives 0 when the record has no UUID.
    volumeSerialNumber = volumeFacts::serialFromUuid(record.uuid, type);
    maximumComponentLength = quint32(figures->f_namemax);
    fillBuffer(fileSystemNameBuffer,
               codePage::fromUnicode(volumeFacts::fileSystemName(type, record.version)));
    return true;
}

// Fails for a drive without a device or a type without a labelling program; the new label is
// converted from the code page before it is passed on.
bool SystemVolumeQuery::setVolumeLabel(const QByteArray &rootPath, const QByteArray &volumeName) {
    const auto drive = volumeFacts::driveOfRoot(codePage::toUnicode(rootPath));
    if (!drive || drive->device.isEmpty())
        return false;
    const QString type = typeOfVolume(volumeRecords::read(drive->device), *drive);
    for (const LabelProgram &labeller : labelPrograms) {
        if (type == QLatin1String(labeller.type))
            return runLabelProgram(labeller, drive->device, codePage::toUnicode(volumeName));
    }
    return false;
}
