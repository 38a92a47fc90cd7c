#include "system/files/windows_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "core/local_names.h"
#include "core/path_text.h"
#include "system/drives/drive_table.h"
#include "system/drives/volume_records.h"

namespace {

std::optional<std::vector<DriveEntry>> &givenTable() {
    static std::optional<std::vector<DriveEntry>> table;
    return table;
}

// The folder of a drive, found without reading any volume's label. Every path asks for it,
// so neither the table nor the folder's text is copied more than once.
bool mountRootOf(QChar letter, QString &root) {
    const QChar wanted = letter.toLower();
    if (!givenTable()) {
        auto found = windowsPath::systemMountRoot(wanted);
        if (found)
            root = std::move(*found);
        return found.has_value();
    }
    for (const DriveEntry &drive : *givenTable()) {
        if (drive.letter == wanted) {
            root = drive.mountRoot;
            return true;
        }
    }
    return false;
}

struct DriveSplit {
    QString rootFolder; // the drive's folder as the table holds it
    QStringView root;   // that folder without its final "/", so "/" is ""
    QStringView rest;   // the path after its drive
    bool trailing = false;
};

// The current folder as the system holds it, its bytes kept; false when there is none (it was
// deleted, or lies outside the process's root).
bool currentFolder(QString &folder) {
    char *current = getcwd(nullptr, 0);
    if (!current)
        return false;
    folder = localNames::decode(QByteArray(current));
    std::free(current);
    return true;
}

// False, with errno set, when the path names a drive that is not in the table or is relative
// while there is no current folder.
bool splitDrive(const QString &path, DriveSplit &split) {
    const pathText::DriveAndRest text = pathText::splitDrive(path);
    split.rest = text.rest;
    split.trailing = text.trailing;
    if (text.drive) {
        if (!mountRootOf(*text.drive, split.rootFolder)) {
            errno = ENODEV;
            return false;
        }
    } else if (!currentFolder(split.rootFolder)) {
        errno = ENOENT;
        return false;
    }
    split.root = split.rootFolder;
    if (split.root.endsWith(u'/'))
        split.root.chop(1); // joins below never double the separator
    return true;
}

std::optional<DriveSplit> splitDrive(const QString &path) {
    DriveSplit split;
    if (!splitDrive(path, split))
        return std::nullopt;
    return split;
}

// Writes the drive's root and the names of the rest joined by "/", each character through
// `put`; false when a name is "." or "..", or when `put` refuses a character.
template <typename Put> bool joinExact(const DriveSplit &split, Put &&put) {
    for (const QChar c : split.root) {
        if (!put(c))
            return false;
    }
    return pathText::forEachName(split.rest, [&](QStringView part) {
        if (pathText::isDotName(part) || !put(QChar(u'/')))
            return false;
        for (const QChar c : part) {
            if (!put(c))
                return false;
        }
        return true;
    });
}

QString joined(QString resolved, bool trailing) {
    if (resolved.isEmpty())
        resolved = QStringLiteral("/");
    if (trailing && !resolved.endsWith(u'/'))
        resolved += u'/';
    return resolved;
}

bool existsExactly(const QString &path) {
    return access(localNames::encode(path).constData(), F_OK) == 0;
}

// The entry of the open folder whose name differs from `name` only in letter case, the first
// in plain order where several do; empty when there is none.
QString nameInOtherCase(int folder, const QString &name) {
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return {};
    DIR *entries = fdopendir(listed);
    if (!entries) {
        close(listed);
        return {};
    }
    QString found;
    while (const dirent *entry = readdir(entries)) {
        const QString candidate = localNames::decode(QByteArray(entry->d_name));
        if (candidate.compare(name, Qt::CaseInsensitive) == 0 &&
            (found.isEmpty() || candidate < found))
            found = candidate;
    }
    closedir(entries);
    return found;
}

// Follows the names down from the root, each as it stands on disk: the exact name, else one
// that differs only in letter case. Each step looks in the one folder opened before it, so
// the walk is linear in the path's length; below a name that is missing, the names are kept
// as given.
QString matchNames(const QString &root, const std::vector<QStringView> &names) {
    const QByteArray rootBytes = root.isEmpty() ? QByteArray("/") : localNames::encode(root);
    int folder = open(rootBytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QString matched = root;
    for (const QStringView given : names) {
        QString name = given.toString();
        if (folder >= 0) {
            int next = openat(folder, localNames::encode(name).constData(), O_PATH | O_CLOEXEC);
            if (next < 0 && errno == ENOENT) {
                if (QString other = nameInOtherCase(folder, name); !other.isEmpty()) {
                    name = std::move(other);
                    next = openat(folder, localNames::encode(name).constData(), O_PATH | O_CLOEXEC);
                }
            }
            close(folder);
            folder = next;
        }
        matched += u'/';
        matched += name;
    }
    if (folder >= 0)
        close(folder);
    return matched;
}

std::optional<QString> exactPathOf(const DriveSplit &split) {
    // Written into one buffer: the program asks this for every file of a listing.
    QString exact(split.root.size() + split.rest.size() + 1, Qt::Uninitialized);
    QChar *out = exact.data();
    if (!joinExact(split, [&](QChar c) {
            *out++ = c;
            return true;
        }))
        return std::nullopt;
    exact.truncate(out - exact.constData());
    return joined(std::move(exact), split.trailing);
}

// The local form of the path `split` holds, written into `local`; false where the path has none.
bool writeExactLocal(const DriveSplit &split, QByteArray &local) {
    // The usual path is ASCII throughout, where each character is its own byte: written
    // straight into the bytes, without the text form in between. Resizing keeps the buffer's
    // room, so the same buffer serves every file without allocating.
    local.resize(split.root.size() + split.rest.size() + 1);
    char *out = local.data();
    bool ascii = true;
    const bool whole = joinExact(split, [&](QChar c) {
        ascii = c.unicode() < 0x80;
        if (ascii)
            *out++ = static_cast<char>(c.unicode());
        return ascii;
    });
    if (!ascii) {
        const auto exact = exactPathOf(split);
        if (exact)
            local = localNames::encode(*exact);
        return exact.has_value();
    }
    if (!whole)
        return false;
    local.truncate(out - local.constData());
    if (local.isEmpty())
        local = "/";
    if (split.trailing && !local.endsWith('/'))
        local += '/';
    return true;
}

// The last path written in its local form, kept with its answer.
class ExactLocalPaths {
public:
    const QByteArray *find(const QString &path);

private:
    QString m_path;
    QString m_root;
    QByteArray m_local;
    bool m_found = false;
    bool m_kept = false; // nothing is kept before the first path
};

const QByteArray *ExactLocalPaths::find(const QString &path) {
    DriveSplit split;
    if (!splitDrive(path, split))
        return nullptr;
    // The local form depends on nothing but the path and its drive's folder.
    if (!m_kept || m_path != path || m_root != split.rootFolder) {
        m_found = writeExactLocal(split, m_local);
        // Copied into the kept room rather than shared: a caller that writes its paths into
        // one buffer of its own then goes on without a copy of that buffer.
        m_path.resize(path.size());
        std::copy(path.cbegin(), path.cend(), m_path.begin());
        m_root = split.rootFolder;
        m_kept = true;
    }
    return m_found ? &m_local : nullptr;
}

} // namespace

namespace windowsPath {

std::vector<DriveEntry> driveTable() {
    if (givenTable())
        return *givenTable();
    return systemDriveTable();
}

void setDriveTable(std::optional<std::vector<DriveEntry>> table) {
    givenTable() = std::move(table);
}

std::optional<DriveEntry> findDrive(QChar letter) {
    const QChar wanted = letter.toLower();
    if (givenTable()) {
        for (const DriveEntry &drive : *givenTable()) {
            if (drive.letter == wanted)
                return drive;
        }
        return std::nullopt;
    }
    // Only the drive asked for has its volume read for the label.
    for (DriveEntry &drive : systemDriveTable(false)) {
        if (drive.letter == wanted) {
            drive.label = volumeRecords::read(drive.device).label;
            return drive;
        }
    }
    return std::nullopt;
}

std::optional<QString> exactPath(const QString &path) {
    const auto split = splitDrive(path);
    return split ? exactPathOf(*split) : std::nullopt;
}

const QByteArray *exactLocalPath(const QString &path) {
    thread_local ExactLocalPaths paths;
    return paths.find(path);
}

std::optional<QString> resolve(const QString &path) {
    // Most paths name an entry exactly as it stands; one look at the whole path answers them,
    // where matching name by name would cost a look per folder of a deep path.
    if (auto exact = exactPath(path); exact && existsExactly(*exact))
        return exact;
    const auto split = splitDrive(path);
    if (!split)
        return std::nullopt;
    return joined(matchNames(split->root.toString(), pathText::plainNames(split->rest)),
                  split->trailing);
}

} // namespace windowsPath
