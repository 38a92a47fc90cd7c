#include "system/files/whole_file_write.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QRandomGenerator>

#include "core/vb_error.h"
#include "system/files/unique_fd.h"
#include "system/files/windows_path.h"
#include "system/files/read_only.h"

namespace {

// Temporary files are named ".quillsong-" and a random number in base 36.
constexpr char temporaryPrefix[] = ".quillsong-";
constexpr qsizetype temporaryPrefixLength = sizeof temporaryPrefix - 1;
// A save takes far less; a temporary file this old was left by a run that did not end.
constexpr time_t abandonedAfter = 60;

// The errors after which the folder takes no new file, or none that keeps the old file's group,
// so the old one is written in place.
bool leavesNoRoomBeside(int error) {
    return error == ENOSPC || error == EDQUOT || error == EACCES || error == EPERM;
}

// 0, or the errno of the call that failed.
int errorOf(bool succeeded) {
    return succeeded ? 0 : errno;
}

// Writes all of `bytes` from the start of the file; a write that takes nothing is an error, not
// a reason to try again.
int writeAllFromStart(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        done += written;
    }
    return 0;
}

// The file's bytes, or nothing with errno set.
std::optional<QByteArray> readAll(int fd) {
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, bytes.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
    }
}

// Makes the file hold exactly `bytes`, on the disk.
int putWhole(int fd, const QByteArray &bytes) {
    if (const int error = writeAllFromStart(fd, bytes))
        return error;
    if (ftruncate(fd, bytes.size()) != 0)
        return errno;
    return errorOf(fsync(fd) == 0);
}

// Flushes a folder's entries, so that a rename in it survives the volume being pulled out.
int flushFolder(int folder) {
    const UniqueFd fd(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return 0; // a folder that may not be read cannot be flushed by its user either
    const int error = errorOf(fsync(fd.get()) == 0);
    return error == EINVAL ? 0 : error; // EINVAL: a file system that does not flush folders
}

bool isAbandonedTemporary(const char *name, const struct stat &status, time_t now) {
    const QByteArray text(name);
    if (!text.startsWith(temporaryPrefix) || text.size() == temporaryPrefixLength)
        return false;
    for (qsizetype i = temporaryPrefixLength; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return S_ISREG(status.st_mode) && now - status.st_mtime > abandonedAfter;
}

void removeAbandonedTemporaries(int folder) {
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR *entries = fdopendir(listed);
    if (!entries) {
        close(listed);
        return;
    }
    const time_t now = time(nullptr);
    while (const dirent *entry = readdir(entries)) {
        struct stat status {};
        if (entry->d_name[0] == '.' &&
            fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            isAbandonedTemporary(entry->d_name, status, now))
            unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

// A new, empty file of a name no other file has, in `folder`: a descriptor, or -1 with errno
// set. Its name goes into `created`.
int createTemporary(int folder, QByteArray &created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created =
            temporaryPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = openat(folder, created.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives a new file the old one's group, which a new file of the folder need not have; false
// where the group cannot be given.
bool keepGroup(int fd, const struct stat &earlier) {
    struct stat made {};
    return fstat(fd, &made) == 0 &&
           (made.st_gid == earlier.st_gid || fchown(fd, -1, earlier.st_gid) == 0);
}

// How far a replacement went.
struct Replaced {
    int error = 0;        // the first error
    bool renamed = false; // the new file stands in the old one's place, whatever `error` says
};

// The new file written beside the old and renamed over it. Before the rename, an error leaves
// nothing of the attempt behind; after it, the only error can be the folder's flush.
Replaced replace(const RootWalk &file, const struct stat *earlier, const QByteArray &bytes) {
    const int folder = file.folder();
    QByteArray created;
    const int fd = createTemporary(folder, created);
    if (fd < 0)
        return {errno};
    int error = writeAllFromStart(fd, bytes);
    // Without the old file's group, the people who shared the note would lose it.
    if (!error && earlier && !keepGroup(fd, *earlier))
        error = EPERM;
    // The permissions are a courtesy: a file system that keeps none refuses them (ENOSYS,
    // EPERM), and the note is saved all the same.
    if (!error && earlier)
        fchmod(fd, earlier->st_mode & 07777);
    if (!error)
        error = errorOf(fsync(fd) == 0);
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error)
        error =
            errorOf(renameat(folder, created.constData(), folder, file.name().constData()) == 0);
    if (error) {
        unlinkat(folder, created.constData(), 0);
        return {error};
    }
    return {flushFolder(folder), true};
}

// The file written over from its start and cut to its new length; 0, or the first error, after
// which it holds its earlier bytes again (a file this made is removed).
int writeInPlace(const RootWalk &file, const QByteArray &bytes) {
    const int folder = file.folder();
    const char *name = file.name().constData();
    bool made = false;
    // A pipe or a device opens without waiting, to be refused before anything is read.
    UniqueFd fd(openat(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() && errno == ENOENT) {
        fd.reset(openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        made = fd.valid();
    }
    if (!fd.valid())
        return errno;
    struct stat status {};
    if (fstat(fd.get(), &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return EISDIR; // "Path/File access error", as for a folder
    const std::optional<QByteArray> earlier = made ? QByteArray() : readAll(fd.get());
    if (!earlier)
        return errno;
    int error = putWhole(fd.get(), bytes);
    if (error && !made)
        putWhole(fd.get(), *earlier);
    if (close(fd.release()) != 0 && !error) {
        error = errno;
        if (!made) {
            fd.reset(openat(folder, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
            if (fd.valid())
                putWhole(fd.get(), *earlier);
        }
    }
    if (error && made)
        unlinkat(folder, name, 0);
    if (!error && made)
        error = flushFolder(folder);
    return error;
}

// Whether the file carries an access list, which a new file would not.
bool hasAccessList(const RootWalk &file) {
    // The attributes of a name in an open folder are reached through the process's own view
    // of that folder, which names it and nothing else.
    const QByteArray path =
        "/proc/self/fd/" + QByteArray::number(file.folder()) + '/' + file.name();
    return lgetxattr(path.constData(), "system.posix_acl_access", nullptr, 0) > 0;
}

} // namespace

WholeFileWrite writeWholeFile(const QString &path, const QByteArray &bytes) {
    // A write past the file-size limit is to fail like any other, not to end the program.
    static std::once_flag ignoreFileSizeSignal;
    std::call_once(ignoreFileSizeSignal, [] { std::signal(SIGXFSZ, SIG_IGN); });

    const auto named = windowsPath::locate(path, RootWalk::Last::Keep);
    if (!named)
        throw VbError::fromErrno(errno);
    removeAbandonedTemporaries(named->folder());
    // Only a name that is surely not there is taken for a new file.
    struct stat earlier {};
    bool exists =
        fstatat(named->folder(), named->name().constData(), &earlier, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        throw VbError::fromErrno(errno);
    const bool isLink = exists && S_ISLNK(earlier.st_mode);

    // A link is written through to the file it names on the drive. One that leads above the
    // drive's root names nothing on it: the note takes the link's place.
    std::optional<RootWalk> linked;
    if (isLink) {
        linked = windowsPath::locate(path, RootWalk::Last::Follow);
        if (!linked && errno != EXDEV)
            throw VbError::fromErrno(errno);
        exists = linked && fstatat(linked->folder(), linked->name().constData(), &earlier,
                                   AT_SYMLINK_NOFOLLOW) == 0;
        if (linked && !exists && errno != ENOENT)
            throw VbError::fromErrno(errno);
    }
    const RootWalk &file = linked ? *linked : *named;
    // Nothing is read from, or written over, what is not a plain file.
    if (exists && !S_ISREG(earlier.st_mode))
        throw VbError(ErrorNumber::PathFileAccessError);
    if (exists && isReadOnly(earlier))
        throw VbError(ErrorNumber::PermissionDenied);

    // Renaming a new file over this one would leave its other names, its owner or its access
    // list behind.
    const bool inPlace =
        linked.has_value() ||
        (exists && (earlier.st_nlink > 1 || earlier.st_uid != geteuid() || hasAccessList(file)));
    if (!inPlace) {
        const Replaced replaced = replace(file, exists ? &earlier : nullptr, bytes);
        if (replaced.renamed)
            return replaced.error ? WholeFileWrite::FolderNotFlushed : WholeFileWrite::Flushed;
        // A link in the note's place is only ever replaced, never written through.
        if (isLink || !leavesNoRoomBeside(replaced.error))
            throw VbError::fromErrno(replaced.error);
    }
    if (const int error = writeInPlace(file, bytes))
        throw VbError::fromErrno(error);
    return WholeFileWrite::Flushed;
}
