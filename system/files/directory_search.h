#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>

#include "system/files/root_walk.h"

// The Win32 directory search over paths written as the program builds them
// ("c:\iPod_Control\*.mp3"), each folder reached by windowsPath from its drive's root.

// What a folder's listing tells of an entry, where it tells it: an entry of a file system
// that does not say is Unknown.
enum class EntryType { Unknown, Folder, Link, Other };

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
    // Nothing when the folder cannot be read. `folder` is open for reaching its entries;
    // `localFolder` is its path on this machine, which names it for tests.
    virtual std::unique_ptr<FolderReader> open(int folder, const QString &localFolder) = 0;
};

// A listing installed serves every search of the process until nullptr puts the file system's
// own listing back.
FolderListing &folderListing();
void setFolderListing(FolderListing *replacement);

// The find record; only the name is kept.
struct WIN32_FIND_DATA {
    QString cFileName;
};

// An entry as a search read it: its name, its type and the length of its name in bytes.
struct ListedEntry {
    QString name;
    EntryType type;
    qsizetype bytes;
};

// One open search; a null one is INVALID_HANDLE_VALUE. Each search reads its folder afresh.
// An entry that is a link leading above the drive's root is not listed: the search never
// gives what it could not reach.
// The search opened last on a thread and not yet closed is kept where GetFileAttributes finds
// it (a thread_local): the type that the listing told of the entry it gave last answers for
// that entry without another look at the disk.
class FindSearch {
public:
    // `inFolder` stands in the folder that `reader` lists.
    FindSearch(std::unique_ptr<FolderReader> reader, QString folder, QString namePattern,
               RootWalk inFolder);
    ~FindSearch();
    FindSearch(const FindSearch &) = delete;
    FindSearch &operator=(const FindSearch &) = delete;

    bool next(WIN32_FIND_DATA &found);
    // The attributes of `path` when it names the entry given last and its type is known.
    std::optional<std::uint32_t> attributesOfLast(const QString &path);

private:
    bool nextEntry();
    // False for an entry of the type given that is a link leading above the drive's root; an
    // entry of unknown type is looked at, and a link found so is typed as one.
    bool staysBelowTheRoot(EntryType &type);

    std::unique_ptr<FolderReader> m_reader; // none once read to its end
    QString m_folder;                       // as the program wrote it, ending where names begin
    QString m_pattern;
    RootWalk m_inFolder;
    qsizetype m_localLength;           // of the folder's path on this machine
    QByteArray m_bytes;                // each entry's name, read into the same buffer
    std::optional<ListedEntry> m_last; // the entry given last
    bool m_searchable = false;         // an entry of the folder has been looked at through it
};
using FindHandle = std::unique_ptr<FindSearch>;

// "*" matches every name, "?" one character; letter case is ignored.
bool matchesPattern(QStringView pattern, QStringView name);

// Null when the folder cannot be read or nothing in it matches. An entry whose name a path
// cannot hold (one with a backslash or a NUL) is left out.
FindHandle FindFirstFile(const QString &pattern, WIN32_FIND_DATA &found);
bool FindNextFile(FindSearch &search, WIN32_FIND_DATA &found);
void FindClose(FindHandle &search);

inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 16;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 128;
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Links are followed below the drive's root; every bit is set when the attributes cannot be
// read.
// Depends on the search opened last on the calling thread, while it is open: for the entry it
// has just given, the answer is the type its folder listing told (a folder pass asks for each
// entry right after it is listed, and the listing already knows). Any other path is looked at.
std::uint32_t GetFileAttributes(const QString &path);

// The device and inode of the folder a path names, links followed below the drive's root;
// tells a folder reached twice (through a link) from a new one.
using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;
std::optional<FolderIdentity> folderIdentity(const QString &path);
