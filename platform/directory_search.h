#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>

// The Win32 directory search over paths written as the program builds them
// ("c:\iPod_Control\*.mp3"), which windowsPath::resolve turns into paths of this machine.

// What a folder's listing tells of an entry, where it tells it: a link, or an entry of a
// file system that does not say, is Unknown.
enum class EntryType { Unknown, Folder, Other };

// One folder read in the platform's own order, "." and ".." included.
class FolderReader {
public:
    virtual ~FolderReader() = default;
    // The next entry's name as the file system holds it, and its type; false when there is
    // none.
    virtual bool next(QByteArray &name, EntryType &type) = 0;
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

// One open search; a null one is INVALID_HANDLE_VALUE. While it is open, the type of the entry
// it gave last answers GetFileAttributes for that entry without another look at the disk.
class FindSearch {
public:
    FindSearch(std::unique_ptr<FolderReader> reader, QString folder, QString namePattern,
               qsizetype localFolderSize);
    ~FindSearch();
    FindSearch(const FindSearch &) = delete;
    FindSearch &operator=(const FindSearch &) = delete;

    bool next(WIN32_FIND_DATA &found);
    // The attributes of `path` when it names the entry given last and its type is known.
    std::optional<std::uint32_t> attributesOfLast(const QString &path);

private:
    std::unique_ptr<FolderReader> m_reader;
    QString m_folder; // as the program wrote it, ending where the names begin
    QString m_pattern;
    qsizetype m_localFolderSize; // the folder's path in bytes, as the system calls take it
    QByteArray m_bytes;          // each entry's name, read into the same buffer
    QString m_name;              // the entry given last
    EntryType m_type = EntryType::Unknown;
    bool m_searchable = false; // an entry of the folder has been looked at through it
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
// The entry that an open search on this thread has just given is answered from the type its
// folder listing told.
std::uint32_t GetFileAttributes(const QString &path);

// The device and inode of the folder a path names, links followed; tells a folder reached
// twice (through a link) from a new one.
using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;
std::optional<FolderIdentity> folderIdentity(const QString &path);
