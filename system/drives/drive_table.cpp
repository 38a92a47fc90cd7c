#include "system/drives/drive_table.h"

#include <algorithm>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QHash>

#include "core/drive_letters.h"
#include "core/local_names.h"
#include "system/drives/drive_letter_file.h"
#include "system/drives/volume_records.h"

namespace {

struct Mount {
    QString root; // the part of the file system that is mounted; "/" for all of it
    QString mountPoint;
    QString fsType;
    QString source;
};

// Folders whose mounts belong to the system, never to the user; removable media below /run
// are the exception.
constexpr const char *systemFolders[] = {"/proc", "/sys", "/dev",  "/run",
                                         "/boot", "/efi", "/snap", "/var/lib/snapd"};
constexpr const char *mediaFolders[] = {"/media", "/run/media"};

bool isBelow(const QString &path, const QString &folder) {
    return path == folder || path.startsWith(folder + u'/');
}

bool isBelowAny(const QString &path, const auto &folders) {
    return std::any_of(std::begin(folders), std::end(folders), [&](const char *folder) {
        return isBelow(path, QString::fromLatin1(folder));
    });
}

// mountinfo writes space, tab, newline and backslash as octal escapes ("\040") and every
// other byte as it stands; the path is kept as those bytes, as file names are.
QString unescape(const QByteArray &field) {
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool ok = false;
        if (field[i] == '\\' && i + 3 < field.size()) {
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                bytes.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        bytes.append(field[i]);
    }
    return localNames::decode(bytes);
}

// "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
std::optional<Mount> parseLine(const QByteArray &line) {
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
    if (fields.size() < 6 || separator < 0 || separator + 2 >= fields.size())
        return std::nullopt;
    return Mount{unescape(fields[3]), unescape(fields[4]), unescape(fields[separator + 1]),
                 unescape(fields[separator + 2])};
}

bool isDrive(const Mount &mount) {
    if (isBelowAny(mount.mountPoint, mediaFolders))
        return true;
    // A bind of part of a file system is a folder of a volume, not a volume.
    return mount.root == u'/' && mount.source.startsWith(QStringLiteral("/dev/")) &&
           !isBelowAny(mount.mountPoint, systemFolders);
}

DriveEntry entryFor(const Mount &mount) {
    const bool hasDevice = mount.source.startsWith(u'/');
    return DriveEntry{{}, mount.mountPoint, hasDevice ? mount.source : QString(), mount.fsType, {}};
}

QByteArray readMountInfo() {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every path the program uses asks for its drive, so the table is read again only when the
// kernel says the mounts have changed (it wakes a poll on the open mountinfo file then). Every
// caller shares this one table.
class CachedDrives {
public:
    CachedDrives() : m_watch(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}
    ~CachedDrives() {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    CachedDrives(const CachedDrives &) = delete;
    CachedDrives &operator=(const CachedDrives &) = delete;

    std::vector<DriveEntry> drives() {
        std::lock_guard lock(m_mutex);
        refresh();
        return m_drives;
    }

    std::optional<QString> mountRoot(QChar letter) {
        std::lock_guard lock(m_mutex);
        refresh();
        for (const DriveEntry &drive : m_drives) {
            if (drive.letter == letter)
                return drive.mountRoot;
        }
        return std::nullopt;
    }

private:
    void refresh() {
        pollfd change{m_watch, POLLPRI, 0};
        if (m_read && m_watch >= 0 && ::poll(&change, 1, 0) <= 0)
            return;
        m_read = true;
        std::vector<DriveEntry> volumes = windowsPath::volumesFromMountInfo(readMountInfo());
        std::vector<MountedVolume> mounted;
        for (auto volume = volumes.begin() + 1; volume != volumes.end(); ++volume) {
            const VolumeRecord record = volumeRecords::read(volume->device);
            mounted.push_back(MountedVolume{
                *volume, driveLetters::identityOf(record, volumeRecords::deviceSize(volume->device),
                                                  *volume)});
        }
        if (!m_remembered)
            m_remembered = driveLetterFile::read(driveLetterFile::path());
        Lettering lettering =
            driveLetters::give(mounted, *m_remembered, QDateTime::currentSecsSinceEpoch());
        // Written only when a volume is given a new letter: a failure changes nothing of this
        // run, which goes on with the letters it holds.
        if (lettering.newLetter)
            driveLetterFile::write(driveLetterFile::path(), lettering.remembered);
        m_remembered = std::move(lettering.remembered);
        volumes.resize(1);
        volumes.insert(volumes.end(), lettering.drives.begin(), lettering.drives.end());
        m_drives = std::move(volumes);
    }

    int m_watch;
    bool m_read = false;
    std::mutex m_mutex;
    std::vector<DriveEntry> m_drives;
    std::optional<std::vector<RememberedLetter>> m_remembered; // read at the first refresh
};

CachedDrives &cachedDrives() {
    static CachedDrives cache;
    return cache;
}

} // namespace

namespace windowsPath {

std::vector<DriveEntry> volumesFromMountInfo(const QByteArray &mountInfo) {
    // A later mount on the same folder hides the earlier one.
    std::vector<Mount> mounts;
    QHash<QString, size_t> lastOn;
    for (const QByteArray &line : mountInfo.split('\n')) {
        if (auto mount = parseLine(line)) {
            lastOn.insert(mount->mountPoint, mounts.size());
            mounts.push_back(std::move(*mount));
        }
    }

    std::vector<DriveEntry> drives;
    const auto root = lastOn.constFind(QStringLiteral("/"));
    drives.push_back(root != lastOn.cend() ? entryFor(mounts[*root])
                                           : DriveEntry{{}, QStringLiteral("/"), {}, {}, {}});
    drives.front().letter = u'c';
    for (size_t i = 0; i < mounts.size(); ++i) {
        const Mount &mount = mounts[i];
        if (lastOn.value(mount.mountPoint) != i || mount.mountPoint == u'/' || !isDrive(mount))
            continue;
        // A volume mounted in two places is one drive, at its first.
        const bool seen = mount.source.startsWith(u'/') &&
                          std::any_of(drives.begin(), drives.end(), [&](const DriveEntry &drive) {
                              return drive.device == mount.source;
                          });
        if (!seen)
            drives.push_back(entryFor(mount));
    }
    return drives;
}

std::vector<DriveEntry> systemDriveTable(bool withLabels) {
    std::vector<DriveEntry> drives = cachedDrives().drives();
    if (withLabels) {
        for (DriveEntry &drive : drives)
            drive.label = volumeRecords::read(drive.device).label;
    }
    return drives;
}

std::optional<QString> systemMountRoot(QChar letter) {
    return cachedDrives().mountRoot(letter);
}

} // namespace windowsPath
