#include "system/files/directory_search.h"

#include <algorithm>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/local_names.h"
#include "system/files/windows_path.h"

namespace {

class DirReader : public FolderReader {
public:
    explicit DirReader(DIR *dir) : m_dir(dir) {}
    ~DirReader() override { closedir(m_dir); }
    DirReader(const DirReader &) = delete;
    DirReader &operator=(const DirReader &) = delete;

    bool next(QByteArray &name, EntryType &type) override {
        const dirent *entry = readdir(m_dir);
        if (!entry)
            return false;
        name = entry->d_name; // keeps the room the caller's buffer already has
        switch (entry->d_type) {
        case DT_DIR:
            type = EntryType::Folder;
            break;
        case DT_LNK:
            type = EntryType::Link;
            break;
        case DT_UNKNOWN:
            type = EntryType::Unknown;
            break;
        default:
            type = EntryType::Other;
        }
        return true;
    }

private:
    DIR *m_dir;
};

class FileSystemListing : public FolderListing {
public:
    std::unique_ptr<FolderReader> open(int folder, const QString &) override {
        const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listed < 0)
            return nullptr;
        DIR *dir = fdopendir(listed);
        if (!dir) {
            close(listed);
            return nullptr;
        }
        return std::make_unique<DirReader>(dir);
    }
};

FolderListing *installed = nullptr;

// The search opened last on this thread and not yet closed: GetFileAttributes asks it first.
thread_local FindSearch *openSearch = nullptr;

// Windows never lists a name with a backslash or a NUL in it: a path built from one would name
// something else (a NUL ends it, a backslash separates), even outside the folder searched.
bool fitsInAPath(const QByteArray &name) {
    return !name.contains('\\') && !name.contains('\0');
}

std::uint32_t lookedUpAttributes(const QString &path) {
    const auto info = windowsPath::statusOf(path);
    if (!info)
        return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(info->st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// Letters compare without regard to case; ASCII, the usual name, without the Unicode table.
bool sameLetter(QChar a, QChar b) {
    if (a.unicode() < 0x80 && b.unicode() < 0x80) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        return lower(a.unicode()) == lower(b.unicode());
    }
    return a.toCaseFolded() == b.toCaseFolded();
}

bool matchFrom(QStringView pattern, QStringView name) {
    // Greedy match with one point to come back to after the last "*".
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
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
    if (pattern == u"*")
        return true;
    // A star and then no wildcard, as in "*.mp3", matches a name that ends in the rest.
    if (pattern.startsWith(u'*')) {
        const QStringView end = pattern.sliced(1);
        if (!end.contains(u'*') && !end.contains(u'?')) {
            return name.size() >= end.size() &&
                   std::equal(end.begin(), end.end(), name.end() - end.size(), sameLetter);
        }
    }
    return matchFrom(pattern, name);
}

FindSearch::FindSearch(std::unique_ptr<FolderReader> reader, QString folder, QString namePattern,
                       RootWalk inFolder)
    : m_reader(std::move(reader)), m_folder(std::move(folder)), m_pattern(std::move(namePattern)),
      m_inFolder(std::move(inFolder)), m_localLength(m_inFolder.localPath().size()) {
    openSearch = this;
}

FindSearch::~FindSearch() {
    if (openSearch == this)
        openSearch = nullptr;
}

bool FindSearch::nextEntry() {
    if (!m_reader)
        return false;
    EntryType type = EntryType::Unknown;
    do {
        if (!m_reader->next(m_bytes, type)) {
            m_reader.reset(); // the folder is let go as soon as it is read to its end
            return false;
        }
    } while (!fitsInAPath(m_bytes) || !staysBelowTheRoot(type));
    m_last = ListedEntry{localNames::decode(m_bytes), type, m_bytes.size()};
    return true;
}

bool FindSearch::staysBelowTheRoot(EntryType &type) {
    if (type == EntryType::Unknown) {
        struct stat status {};
        if (fstatat(m_inFolder.folder(), m_bytes.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return true; // a look at it later fails as well
        if (!S_ISLNK(status.st_mode))
            return true;
        type = EntryType::Link;
    }
    if (type != EntryType::Link)
        return true;
    // Followed from here as a path through it would be; only the answer is kept.
    RootWalk through(m_inFolder);
    return through.walk({m_bytes}, RootWalk::Last::Follow, false) || errno != EXDEV;
}

bool FindSearch::next(WIN32_FIND_DATA &found) {
    while (nextEntry()) {
        if (matchesPattern(m_pattern, m_last->name)) {
            found.cFileName = m_last->name;
            return true;
        }
    }
    m_last.reset();
    return false;
}

std::optional<std::uint32_t> FindSearch::attributesOfLast(const QString &path) {
    // A link tells nothing of what it names.
    if (!m_last || m_last->type == EntryType::Unknown || m_last->type == EntryType::Link)
        return std::nullopt;
    // Names differ sooner than folders: the name is compared first.
    const QStringView view(path);
    if (view.size() != m_folder.size() + m_last->name.size() ||
        view.sliced(m_folder.size()) != m_last->name || view.first(m_folder.size()) != m_folder)
        return std::nullopt;
    // A path too long for the system cannot be looked at, whatever the listing says.
    if (m_localLength + 1 + m_last->bytes >= PATH_MAX)
        return std::nullopt;
    // Whether the folder lets its entries be looked at is the same for all of them: the first
    // entry asked for is looked at, and the listing answers for the rest once that worked.
    if (!m_searchable) {
        const std::uint32_t attributes = lookedUpAttributes(path);
        m_searchable = attributes != INVALID_FILE_ATTRIBUTES;
        return attributes;
    }
    return m_last->type == EntryType::Folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

FindHandle FindFirstFile(const QString &pattern, WIN32_FIND_DATA &found) {
    const qsizetype cut = pattern.lastIndexOf(u'\\') + 1;
    const QString folder = pattern.left(cut);
    auto inFolder = windowsPath::locate(folder, RootWalk::Last::Enter);
    if (!inFolder)
        return nullptr;
    auto reader =
        folderListing().open(inFolder->folder(), localNames::decode(inFolder->localPath()));
    if (!reader)
        return nullptr;
    auto search = std::make_unique<FindSearch>(std::move(reader), folder, pattern.mid(cut),
                                               std::move(*inFolder));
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
    if (openSearch) {
        if (const auto listed = openSearch->attributesOfLast(path))
            return *listed;
    }
    return lookedUpAttributes(path);
}

std::optional<FolderIdentity> folderIdentity(const QString &path) {
    const auto info = windowsPath::statusOf(path);
    if (!info || !S_ISDIR(info->st_mode))
        return std::nullopt;
    return FolderIdentity{static_cast<std::uint64_t>(info->st_dev),
                          static_cast<std::uint64_t>(info->st_ino)};
}
