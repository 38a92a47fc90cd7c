/*
 * Turns the program's drive-letter paths into RootWalks on this machine. The drive table comes
 * from a process-wide slot that tests fill through setDriveTable; while it is empty, the system's
 * own table answers. locate splits a path into drive and rest, opens the walk's starting folder
 * (the drive's mount root or the current folder), encodes each plain name to local bytes and walks
 * them. open, statusOf and resolve all call locate with Last::Follow, then act on the folder and
 * last name the walk ends at.
 */
#include "system/files/windows_path.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "core/local_names.h"
#include "core/path_text.h"
#include "system/drives/drive_table.h"
#include "system/drives/volume_records.h"

namespace {

// The tests' table for the whole process; nullopt while this machine's drives answer.
std::optional<std::vector<DriveEntry>> &givenTable() {
    static std::optional<std::vector<DriveEntry>> table;
    return table;
}

// The folder of a drive, found without reading any volume's label.
std::optional<QString> mountRootOf(QChar letter) {
    // Lower-cased so that "C" and "c" find the same entry, which is matched against the table's
    // letters as stored.
    const QChar wanted = letter.toLower();
    if (!givenTable())
        return windowsPath::systemMountRoot(wanted);
    for (const DriveEntry &drive : *givenTable()) {
        if (drive.letter == wanted)
            return drive.mountRoot;
    }
    return std::nullopt;
}

// The current folder as the system holds it, its bytes kept; nothing when there is none (it
// was deleted, or lies outside the process's root).
std::optional<QByteArray> currentFolder() {
    // With a null buffer and size 0, getcwd allocates one of the needed size, which is why it is
    // freed after the copy.
    char *current = getcwd(nullptr, 0);
    if (!current)
        return std::nullopt;
    QByteArray folder(current);
    std::free(current);
    return folder;
}

// The root a path's walk starts from: its drive's folder, or the current folder.
std::shared_ptr<const DriveRoot> rootOf(const pathText::DriveAndRest &split) {
    std::optional<QByteArray> folder;
    if (split.drive) {
        const auto mountRoot = mountRootOf(*split.drive);
        if (!mountRoot) {
            errno = ENOENT; // as a path on a drive that is not there is not found
            return nullptr;
        }
        folder = localNames::encode(*mountRoot);
    } else if (!(folder = currentFolder())) {
        errno = ENOENT;
        return nullptr;
    }
    auto root = std::make_shared<DriveRoot>();
    // O_PATH opens the folder only as a starting point for the walk; on failure, open's errno is
    // what the caller sees.
    root->fd.reset(::open(folder->constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root->fd.valid())
        return nullptr;
    // A mount root of "/media/x/" is kept as "/media/x", and "/" becomes empty.
    while (folder->endsWith('/'))
        folder->chop(1);
    root->path = std::move(*folder);
    return root;
}

} // namespace

namespace windowsPath {

std::vector<DriveEntry> driveTable() {
    if (givenTable())
        return *givenTable();
    return systemDriveTable();
}

void setDriveTable(std::optional<std::vector<DriveEntry>> table) {
    givenTable() = std::move(table);
}

std::optional<DriveEntry> findDrive(QChar letter) {
    const QChar wanted = letter.toLower();
    if (givenTable()) {
        for (const DriveEntry &drive : *givenTable()) {
            if (drive.letter == wanted)
                return drive;
        }
        return std::nullopt;
    }
    // Only the drive asked for has its volume read for the label.
    for (DriveEntry &drive : systemDriveTable(false)) {
        if (drive.letter == wanted) {
            drive.label = volumeRecords::read(drive.device).label;
            return drive;
        }
    }
    return std::nullopt;
}

std::optional<RootWalk> locate(const QString &path, RootWalk::Last last) {
    const pathText::DriveAndRest split = pathText::splitDrive(path);
    auto root = rootOf(split);
    if (!root)
        return std::nullopt;
    std::vector<QByteArray> names;
    // Each name is encoded to local bytes before the walk, since the walk goes by the system's
    // names.
    for (const QStringView name : pathText::plainNames(split.rest))
        names.push_back(localNames::encode(name.toString()));
    RootWalk walk(std::move(root));
    if (!walk.walk(names, last, true))
        return std::nullopt;
    // Only with Follow: with Keep, the last name is left for the caller as it stands, link or not.
    if (split.trailing && last == RootWalk::Last::Follow) {
        struct stat status {};
        if (fstatat(walk.folder(), walk.name().constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(status.st_mode)) {
            errno = ENOTDIR;
            return std::nullopt;
        }
    }
    return walk;
}

int open(const QString &path, int flags, mode_t mode) {
    const auto walk = locate(path, RootWalk::Last::Follow);
    if (!walk)
        return -1;
    // O_NOFOLLOW keeps the system from following a link at the last name, so only the walk's own
    // following applies.
    return openat(walk->folder(), walk->name().constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

std::optional<struct stat> statusOf(const QString &path) {
    const auto walk = locate(path, RootWalk::Last::Follow);
    struct stat status {};
    if (!walk ||
        fstatat(walk->folder(), walk->name().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

std::optional<QString> resolve(const QString &path) {
    const auto walk = locate(path, RootWalk::Last::Follow);
    if (!walk)
        return std::nullopt;
    return localNames::decode(walk->localPath());
}

} // namespace windowsPath
