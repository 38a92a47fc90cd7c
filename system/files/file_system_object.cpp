#include "system/files/file_system_object.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/vb_error.h"
#include "system/files/read_only.h"
#include "system/files/unique_fd.h"
#include "system/files/windows_path.h"

namespace {

// The walk to the entry a path names, its last name kept as it stands; a VbError by the
// walk's error when a folder on the way cannot be reached.
RootWalk entryOf(const QString &path) {
    auto walk = windowsPath::locate(path, RootWalk::Last::Keep);
    if (!walk)
        throw VbError::fromErrno(errno);
    return std::move(*walk);
}

// A new, empty file in place of the entry, which is a link: the link goes, what it names is
// never touched.
int replaceLink(const RootWalk &entry) {
    if (unlinkat(entry.folder(), entry.name().constData(), 0) != 0 && errno != ENOENT)
        return -1;
    return openat(entry.folder(), entry.name().constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

} // namespace

bool FileSystemObject::FolderExists(const QString &FolderSpec) const {
    const auto status = windowsPath::statusOf(FolderSpec);
    return status && S_ISDIR(status->st_mode);
}

bool FileSystemObject::FileExists(const QString &FileSpec) const {
    const auto status = windowsPath::statusOf(FileSpec);
    return status && S_ISREG(status->st_mode);
}

void FileSystemObject::CreateFolder(const QString &FolderSpec) {
    const RootWalk entry = entryOf(FolderSpec);
    if (mkdirat(entry.folder(), entry.name().constData(), 0777) != 0)
        throw VbError::fromErrno(errno);
}

void FileSystemObject::CreateTextFile(const QString &FileName) {
    // Opened before it is emptied, so that what it is can be seen first; a pipe or a device
    // opens without waiting and is refused.
    UniqueFd file(windowsPath::open(FileName, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY, 0666));
    if (!file.valid() && errno == EXDEV)
        file.reset(replaceLink(entryOf(FileName)));
    if (!file.valid())
        throw VbError::fromErrno(errno);
    struct stat status {};
    if (fstat(file.get(), &status) != 0)
        throw VbError::fromErrno(errno);
    if (!S_ISREG(status.st_mode))
        throw VbError(ErrorNumber::PathFileAccessError);
    if (isReadOnly(status))
        throw VbError(ErrorNumber::PermissionDenied);
    if (ftruncate(file.get(), 0) != 0)
        throw VbError::fromErrno(errno);
}

void FileSystemObject::DeleteFile(const QString &FileSpec) {
    const RootWalk entry = entryOf(FileSpec);
    // A link that leads above the drive's root names nothing on it: the link itself goes.
    if (const auto file = windowsPath::locate(FileSpec, RootWalk::Last::Follow)) {
        struct stat status {};
        if (fstatat(file->folder(), file->name().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // As on Windows: a missing file in a folder that exists is "File not found".
            if (errno != ENOENT)
                throw VbError::fromErrno(errno);
            throw VbError(ErrorNumber::FileNotFound);
        }
        if (!S_ISREG(status.st_mode))
            throw VbError(ErrorNumber::FileNotFound);
        if (isReadOnly(status))
            throw VbError(ErrorNumber::PermissionDenied);
    } else if (errno != EXDEV) {
        throw VbError::fromErrno(errno);
    }
    // The name goes, a file or a link; what a link names stays.
    if (unlinkat(entry.folder(), entry.name().constData(), 0) != 0)
        throw VbError::fromErrno(errno);
}

FileSystemObject *FsoReference::operator->() {
    if (!m_object)
        m_object = std::make_unique<FileSystemObject>();
    return m_object.get();
}
