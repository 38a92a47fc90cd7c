#include "system/files/file_system_object.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/local_names.h"
#include "core/vb_error.h"
#include "system/files/local_path.h"
#include "system/files/read_only.h"
#include "system/files/windows_path.h"

namespace {

// The folder that holds the entry a local path names.
QByteArray parentOf(const QByteArray &local) {
    const qsizetype slash = local.lastIndexOf('/');
    return slash > 0 ? local.left(slash) : QByteArray(slash == 0 ? "/" : ".");
}

} // namespace

bool FileSystemObject::FolderExists(const QString &FolderSpec) const {
    const auto resolved = windowsPath::resolve(FolderSpec);
    return resolved && isLocalFolder(localNames::encode(*resolved));
}

bool FileSystemObject::FileExists(const QString &FileSpec) const {
    const auto resolved = windowsPath::resolve(FileSpec);
    struct stat status {};
    return resolved && ::stat(localNames::encode(*resolved).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

void FileSystemObject::CreateFolder(const QString &FolderSpec) {
    if (::mkdir(resolvedLocalPath(FolderSpec).constData(), 0777) != 0)
        throw VbError::fromErrno(errno);
}

void FileSystemObject::CreateTextFile(const QString &FileName) {
    const QByteArray path = resolvedLocalPath(FileName);
    struct stat status {};
    if (::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && isReadOnly(status))
        throw VbError(ErrorNumber::PermissionDenied);
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0)
        throw VbError::fromErrno(errno);
    ::close(file);
}

void FileSystemObject::DeleteFile(const QString &FileSpec) {
    const QByteArray path = resolvedLocalPath(FileSpec);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        // As on Windows: a missing file in a folder that exists is "File not found".
        if (errno == ENOENT && isLocalFolder(parentOf(path)))
            throw VbError(ErrorNumber::FileNotFound);
        throw VbError::fromErrno(errno);
    }
    if (!S_ISREG(status.st_mode))
        throw VbError(ErrorNumber::FileNotFound);
    if (isReadOnly(status))
        throw VbError(ErrorNumber::PermissionDenied);
    if (::unlink(path.constData()) != 0)
        throw VbError::fromErrno(errno);
}

FileSystemObject *FsoReference::operator->() {
    if (!m_object)
        m_object = std::make_unique<FileSystemObject>();
    return m_object.get();
}
