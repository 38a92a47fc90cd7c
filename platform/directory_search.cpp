/*
 * Provides the Win32-style directory search over POSIX calls. FindFirstFile splits the pattern at
 * its last backslash and opens the folder part through the current FolderListing; the file-system
 * listing reads it with opendir and readdir. It then wraps the reader in a FindSearch, which
 * decodes each entry's name and returns only names matching the file part. GetFileAttributes and
 * folderIdentity both stat the path: the first reports only folder or not, the second the device
 * and inode. setFolderListing swaps in a listing that folderListing returns until it is set back
 * to nullptr.
 */
#include "platform/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/local_names.h"
#include "platform/local_path.h"

namespace {

class DirReader : public FolderReader {
public:
    explicit DirReader(DIR *dir) : m_dir(dir) {}
    // The stream closes when the reader is destroyed, which FindClose brings about by resetting
    // the search.
    ~DirReader() override { closedir(m_dir); }
    DirReader(const DirReader &) = delete;
    DirReader &operator=(const DirReader &) = delete;

    bool next(QByteArray &name) override {
        const dirent *entry = readdir(m_dir);
        if (!entry)
            return false;
        name = entry->d_name; // keeps the room the caller's buffer already has
        return true;
    }

private:
    DIR *m_dir;
};

class FileSystemListing : public FolderListing {
public:
    std::unique_ptr<FolderReader> open(const QString &localFolder) override {
        DIR *dir = opendir(localNames::encode(localFolder).constData());
        if (!dir)
            return nullptr;
        return std::make_unique<DirReader>(dir);
    }
};

// Not owned here: whoever installs a listing must keep it alive until it is replaced.
FolderListing *installed = nullptr;

std::optional<struct stat> statOf(const QString &path) {
    return onLocalPath(
        path, [](const QByteArray &local) -> std::optional<struct stat> {
            struct stat info {};
            if (stat(local.constData(), &info) != 0)
                return std::nullopt;
            return info;
        });
}

bool matchFrom(QStringView pattern, QStringView name) {
    // Greedy match with one point to come back to after the last "*".
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    // Example: "*.mp3" against "a.MP3". The star is recorded at p 0. 'a' fails against '.', so the
    // star takes 'a'. The rest then matches with case folded, and the result is true.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // Backtracking makes the last "*" take one more character of the name, then retries
            // the rest of the pattern from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FolderListing &folderListing() {
    static FileSystemListing real;
    return installed ? *installed : real;
}

void setFolderListing(FolderListing *replacement) {
    installed = replacement;
}

bool matchesPattern(QStringView pattern, QStringView name) {
    // A lone "*" matches any name, so the loop is skipped.
    if (pattern == u"*")
        return true;
    return matchFrom(pattern, name);
}

FindSearch::FindSearch(std::unique_ptr<FolderReader> reader, QString namePattern)
    : m_reader(std::move(reader)), m_pattern(std::move(namePattern)) {
}

bool FindSearch::next(WIN32_FIND_DATA &found) {
    while (m_reader->next(m_bytes)) {
        QString name = localNames::decode(m_bytes);
        if (matchesPattern(m_pattern, name)) {
            found.cFileName = std::move(name);
            return true;
        }
    }
    return false;
}

FindHandle FindFirstFile(const QString &pattern, WIN32_FIND_DATA &found) {
    // With "c:\music\*.mp3", cut is 9: the folder is "c:\music\" and the name pattern is "*.mp3".
    // With no backslash, cut is 0 and the whole text is the name pattern.
    const qsizetype cut = pattern.lastIndexOf(u'\\') + 1;
    // The listing takes the folder as text; decoding gives back the very bytes to open.
    auto reader = onLocalPath(pattern.left(cut), [](const QByteArray &local) {
        return folderListing().open(localNames::decode(local));
    });
    if (!reader)
        return nullptr;
    auto search = std::make_unique<FindSearch>(std::move(reader), pattern.mid(cut));
    // With no match the search is destroyed here, so a null handle covers both an unreadable
    // folder and no match.
    if (!search->next(found))
        return nullptr;
    return search;
}

bool FindNextFile(FindSearch &search, WIN32_FIND_DATA &found) {
    return search.next(found);
}

void FindClose(FindHandle &search) {
    search.reset();
}

std::uint32_t GetFileAttributes(const QString &path) {
    const auto info = statOf(path);
    if (!info)
        return INVALID_FILE_ATTRIBUTES;
    // Only two attribute values come out: directory, or normal for anything else.
    return S_ISDIR(info->st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

std::optional<FolderIdentity> folderIdentity(const QString &path) {
    const auto info = statOf(path);
    if (!info || !S_ISDIR(info->st_mode))
        return std::nullopt;
    // std::pair compares the device first, then the inode, which is the order m_searched in
    // SongWalk sorts by.
    return FolderIdentity{static_cast<std::uint64_t>(info->st_dev),
                          static_cast<std::uint64_t>(info->st_ino)};
}
