#include "system/files/file_access.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/vb_error.h"
#include "system/files/file_pass.h"
#include "system/files/windows_path.h"

namespace {

// Runs `call` with a folder's descriptor and a name in it, which the call must not follow
// when it is a link: the open folder of a file pass where there is one, else the end of the
// path's walk from its drive's root, links followed there. Its result reads false on failure
// with errno set; a name the open folder lacks, or holds as a link, takes the whole walk.
template <typename Call> auto atPlace(const QString &path, Call &&call) -> decltype(call(-1, "")) {
    if (const auto place = FilePass::placeOf(path)) {
        auto result = call(place->folder, place->name);
        if (result || (errno != ENOENT && errno != ENOTDIR && errno != ELOOP))
            return result;
    }
    const auto walk = windowsPath::locate(path, RootWalk::Last::Follow);
    if (!walk)
        return {}; // errno says why
    return call(walk->folder(), walk->name().constData());
}

// Opens a player path for reading: a descriptor, or -1 with errno set. A pipe or a device
// opens without waiting and reads nothing that could hold the window.
int openForReading(const QString &path) {
    const auto fd = atPlace(path, [](int folder, const char *name) -> std::optional<int> {
        const int opened =
            openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        return opened < 0 ? std::nullopt : std::optional<int>(opened);
    });
    return fd ? *fd : -1;
}

// Reads up to `count` bytes, going on after a short read until the end of the file; from
// `*position` when one is given, which it moves on.
ssize_t readFully(int fd, char *buffer, std::size_t count, off_t *position = nullptr) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = position ? pread(fd, buffer + done, count - done, *position)
                                     : read(fd, buffer + done, count - done);
        if (got > 0 && position)
            *position += got;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

std::int64_t FileLen(const QString &path) {
    const auto info = atPlace(
        path, [](int folder, const char *name) -> std::optional<struct stat> {
            struct stat found {};
            if (fstatat(folder, name, &found, AT_SYMLINK_NOFOLLOW) != 0)
                return std::nullopt;
            if (S_ISLNK(found.st_mode)) {
                errno = ELOOP; // followed by the whole walk
                return std::nullopt;
            }
            return found;
        });
    if (!info || S_ISDIR(info->st_mode))
        throw VbError(ErrorNumber::FileNotFound);
    return info->st_size;
}

HFILE _lopen(const QString &path, int mode) {
    if (mode != OF_READ)
        return HFILE_ERROR; // the program only ever reads
    const int fd = openForReading(path);
    if (fd < 0)
        return HFILE_ERROR;
    FilePass::opened(fd);
    return fd;
}

std::int64_t _llseek(HFILE file, std::int64_t offset, int origin) {
    if (file < 0 || origin != FILE_BEGIN)
        return HFILE_ERROR;
    if (FilePass::keepSeek(file, static_cast<off_t>(offset)))
        return offset;
    const off_t at = lseek(file, static_cast<off_t>(offset), SEEK_SET);
    return at < 0 ? HFILE_ERROR : at;
}

std::uint32_t _lread(HFILE file, char *buffer, std::uint32_t count) {
    if (file < 0)
        return static_cast<std::uint32_t>(HFILE_ERROR);
    const ssize_t got = readFully(file, buffer, count, FilePass::keptPosition(file));
    return got < 0 ? static_cast<std::uint32_t>(HFILE_ERROR) : static_cast<std::uint32_t>(got);
}

HFILE _lclose(HFILE file) {
    FilePass::closed(file);
    if (file < 0 || close(file) != 0)
        return HFILE_ERROR;
    return 0;
}

BinaryFile::BinaryFile(const QString &path) {
    m_fd = openForReading(path);
    if (m_fd < 0)
        throw VbError::fromErrno(errno);
    struct stat info {};
    if (fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(m_fd);
        throw VbError(ErrorNumber::PathFileAccessError);
    }
}

BinaryFile::~BinaryFile() {
    close(m_fd);
}

std::int64_t BinaryFile::length() const {
    struct stat info {};
    if (fstat(m_fd, &info) != 0)
        throw VbError::fromErrno(errno);
    return info.st_size;
}

QByteArray BinaryFile::get(std::int64_t position, int count) const {
    if (position < 1)
        throw VbError(63, QStringLiteral("Bad record number"));
    QByteArray bytes(count, '\0');
    if (lseek(m_fd, static_cast<off_t>(position - 1), SEEK_SET) < 0)
        throw VbError::fromErrno(errno);
    const ssize_t got = readFully(m_fd, bytes.data(), static_cast<std::size_t>(count));
    if (got < 0)
        throw VbError::fromErrno(errno);
    return bytes; // past the end the rest stays zero, as a fixed-length read leaves it
}
