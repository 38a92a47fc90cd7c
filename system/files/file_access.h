#pragma once

#include <cstdint>

#include <QByteArray>
#include <QString>

// File access over paths written as the program builds them ("c:\iPod_Control\F00\a.mp3").

// The length in bytes of the file a path names; a VbError when it cannot be found (a folder's
// length cannot be found either).
std::int64_t FileLen(const QString &path);

// The kernel32 file routines the tag pass uses. Their failures are values, not errors.
using HFILE = int;
inline constexpr HFILE HFILE_ERROR = -1;
inline constexpr int OF_READ = 0;
inline constexpr int FILE_BEGIN = 0;

HFILE _lopen(const QString &path, int mode);
// The new position, or HFILE_ERROR.
std::int64_t _llseek(HFILE file, std::int64_t offset, int origin);
// The bytes read, or HFILE_ERROR (as an unsigned value, as the platform gives it).
std::uint32_t _lread(HFILE file, char *buffer, std::uint32_t count);
HFILE _lclose(HFILE file);

// A file opened for reading its raw bytes; closed when it goes out of scope.
class BinaryFile {
public:
    // A VbError when the file cannot be opened.
    explicit BinaryFile(const QString &path);
    ~BinaryFile();
    BinaryFile(const BinaryFile &) = delete;
    BinaryFile &operator=(const BinaryFile &) = delete;

    std::int64_t length() const;
    // `count` bytes from the 1-based byte `position`; a VbError for a position below 1.
    QByteArray get(std::int64_t position, int count) const;

private:
    int m_fd;
};
