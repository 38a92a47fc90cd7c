#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>

// The Win32 directory search over paths written as the program builds them
// ("c:\iPod_Control\*.mp3"), which windowsPath::resolve turns into paths of this machine.

// One folder read in the platform's own order, "." and ".." included.
class FolderReader {
public:
    virtual ~FolderReader() = default;
    // The next entry's name as the file system holds it; false when there is none.
    virtual bool next(QByteArray &name) = 0;
};

// Where folders are read. The platform's order is whatever the file system gives; tests put
// their own listing in its place to fix the order.
class FolderListing {
public:
    virtual ~FolderListing() = default;
    // Nothing when the folder (a path of this machine) cannot be read.
    virtual std::unique_ptr<FolderReader> open(const QString &localFolder) = 0;
};

FolderListing &folderListing();
// nullptr goes back to the file system's own listing.
void setFolderListing(FolderListing *replacement);

// The find record; only the name is kept.
struct WIN32_FIND_DATA {
    QString cFileName;
};

// One open search; a null one is INVALID_HANDLE_VALUE.
class FindSearch {
public:
    FindSearch(std::unique_ptr<FolderReader> reader, QString namePattern);
    bool next(WIN32_FIND_DATA &found);

private:
    std::unique_ptr<FolderReader> m_reader;
    QString m_pattern;
    QByteArray m_bytes; // each entry's name, read into the same buffer
};
using FindHandle = std::unique_ptr<FindSearch>;

// "*" matches every name, "?" one character; letter case is ignored.
bool matchesPattern(QStringView pattern, QStringView name);

// Null when the folder cannot be read or nothing in it matches.
FindHandle FindFirstFile(const QString &pattern, WIN32_FIND_DATA &found);
bool FindNextFile(FindSearch &search, WIN32_FIND_DATA &found);
void FindClose(FindHandle &search);

inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 16;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 128;
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Links are followed; every bit is set when the attributes cannot be read.
std::uint32_t GetFileAttributes(const QString &path);

// The device and inode of the folder a path names, links followed; tells a folder reached
// twice (through a link) from a new one.
using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;
std::optional<FolderIdentity> folderIdentity(const QString &path);
