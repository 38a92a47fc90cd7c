// Loaded with LD_PRELOAD: makes the next call of one kind on a file below a folder fail, so that
// tests can meet the I/O errors a failing disk gives. Every other call goes to the system.

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "io_fault_shim/io_faults.h"

namespace {

std::string armedCall;
std::string armedFolder;
int armedError = 0;
bool writesFail = false; // after a folder's flush has failed, until disarmed

template <typename Function> Function real(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool below(const char *path) {
    return std::strncmp(path, armedFolder.c_str(), armedFolder.size()) == 0;
}

// The path an open descriptor names, empty when there is none.
std::string pathOf(int fd) {
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    return length < 0 ? std::string() : std::string(path, static_cast<size_t>(length));
}

bool fdBelow(int fd) {
    const std::string path = pathOf(fd);
    return !path.empty() && below(path.c_str());
}

// A name relative to an open folder, as a path.
bool atBelow(int folder, const char *name) {
    if (name[0] == '/')
        return below(name);
    const std::string path = folder == AT_FDCWD ? std::string(name) : pathOf(folder) + '/' + name;
    return below(path.c_str());
}

// True, disarmed, when this call is the one to fail; errno is then set.
bool failsNow(const char *call, bool isBelow) {
    if (armedCall != call || !isBelow)
        return false;
    armedCall.clear();
    errno = armedError;
    return true;
}

} // namespace

extern "C" {

void quillsongFailNext(const char *call, const char *folder, int error) {
    armedCall = call;
    armedFolder = folder;
    armedError = error;
    writesFail = false;
}

ssize_t write(int fd, const void *buffer, size_t count) {
    if (!armedCall.empty() && failsNow("write", fdBelow(fd)))
        return armedError ? -1 : 0;
    if (writesFail && fdBelow(fd)) {
        errno = EIO;
        return -1;
    }
    return real<ssize_t (*)(int, const void *, size_t)>("write")(fd, buffer, count);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) {
    if (!armedCall.empty() && failsNow("write", fdBelow(fd)))
        return armedError ? -1 : 0;
    if (writesFail && fdBelow(fd)) {
        errno = EIO;
        return -1;
    }
    return real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite")(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off64_t offset) {
    return pwrite(fd, buffer, count, offset);
}

bool isFolder(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

int fsync(int fd) {
    if (!armedCall.empty() && failsNow("fsync", fdBelow(fd)))
        return -1;
    if (!armedCall.empty() && isFolder(fd) && failsNow("fsync-folder", fdBelow(fd))) {
        writesFail = true;
        return -1;
    }
    return real<int (*)(int)>("fsync")(fd);
}

int ftruncate(int fd, off_t length) noexcept {
    if (!armedCall.empty() && failsNow("ftruncate", fdBelow(fd)))
        return -1;
    return real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int ftruncate64(int fd, off64_t length) noexcept {
    return ftruncate(fd, length);
}

// A look at a name, following its link or not.
int fstatat(int folder, const char *name, struct stat *status, int flags) noexcept {
    if (!armedCall.empty() && failsNow("look", atBelow(folder, name)))
        return -1;
    return real<int (*)(int, const char *, struct stat *, int)>("fstatat")(folder, name, status,
                                                                           flags);
}

int fstatat64(int folder, const char *name, struct stat64 *status, int flags) noexcept {
    // The same record on this machine.
    return fstatat(folder, name, reinterpret_cast<struct stat *>(status), flags);
}

int lstat(const char *path, struct stat *status) noexcept {
    return fstatat(AT_FDCWD, path, status, AT_SYMLINK_NOFOLLOW);
}

int lstat64(const char *path, struct stat64 *status) noexcept {
    return lstat(path, reinterpret_cast<struct stat *>(status));
}

int rename(const char *from, const char *to) noexcept {
    if (!armedCall.empty() && failsNow("rename", below(from) || below(to)))
        return -1;
    return real<int (*)(const char *, const char *)>("rename")(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept {
    if (!armedCall.empty() &&
        failsNow("rename", atBelow(fromFolder, from) || atBelow(toFolder, to)))
        return -1;
    return real<int (*)(int, const char *, int, const char *)>("renameat")(fromFolder, from,
                                                                           toFolder, to);
}

// Only a file open for writing: folders opened to walk a path are closed on the way.
bool openForWriting(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && (flags & O_PATH) == 0;
}

int close(int fd) {
    if (!armedCall.empty() && openForWriting(fd) && fdBelow(fd) && failsNow("close", true)) {
        real<int (*)(int)>("close")(fd); // the descriptor is gone all the same, as on Linux
        return -1;
    }
    return real<int (*)(int)>("close")(fd);
}
}
