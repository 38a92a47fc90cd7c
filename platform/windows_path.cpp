#include "platform/windows_path.h"

#include <algorithm>

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "platform/local_names.h"

#include "platform/drive_table.h"
#include "platform/volume_records.h"

namespace {

std::optional<std::vector<DriveEntry>> &givenTable() {
    static std::optional<std::vector<DriveEntry>> table;
    return table;
}

// The component as it stands on disk: the exact name, else one that differs only in case.
QString matchComponent(const QString &folder, const QString &name) {
    if (QFileInfo::exists(folder + u'/' + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

// The folder of a drive, found without reading any volume's label.
std::optional<QString> mountRootOf(QChar letter) {
    const QChar wanted = letter.toLower();
    const auto drives = givenTable() ? *givenTable() : windowsPath::systemDriveTable(false);
    for (const DriveEntry &drive : drives) {
        if (drive.letter == wanted)
            return drive.mountRoot;
    }
    return std::nullopt;
}

struct DriveSplit {
    QString root;     // the mount root without its final "/", so "/" is ""
    QStringView rest; // the path after its drive
    bool trailing;
};

std::optional<DriveSplit> splitDrive(const QString &path) {
    DriveSplit split;
    split.rest = path;
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) {
        const auto root = mountRootOf(path[0]);
        if (!root)
            return std::nullopt;
        split.root = *root;
        split.rest = QStringView(path).mid(2);
    } else {
        split.root = QDir::currentPath();
    }
    if (split.root.endsWith(u'/'))
        split.root.chop(1); // joins below never double the separator
    split.trailing = split.rest.endsWith(u'\\') || split.rest.endsWith(u'/');
    return split;
}

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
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

QStringList matchParts(const QString &root, const QStringList &given) {
    QStringList parts;
    for (const QString &part : given) {
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        const QString folder = root + u'/' + parts.join(u'/');
        parts.append(matchComponent(folder, part));
    }
    return parts;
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
    if (!split)
        return std::nullopt;
    // Written into one buffer: the program asks this for every file of a listing.
    QString exact(split->root.size() + split->rest.size() + 1, Qt::Uninitialized);
    QChar *const begin = exact.data();
    QChar *out = std::copy(split->root.cbegin(), split->root.cend(), begin);
    const QStringView rest = split->rest;
    for (qsizetype i = 0; i < rest.size();) {
        if (isSeparator(rest[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        const QStringView part = rest.mid(i, end - i);
        if (part == u"." || part == u"..")
            return std::nullopt;
        *out++ = u'/';
        out = std::copy(part.cbegin(), part.cend(), out);
        i = end;
    }
    exact.truncate(out - begin);
    return joined(exact, split->trailing);
}

std::optional<QString> resolve(const QString &path) {
    // Most paths name an entry exactly as it stands; one look at the whole path answers them,
    // where matching name by name would cost a look per folder of a deep path.
    if (auto exact = exactPath(path); exact && existsExactly(*exact))
        return exact;
    const auto split = splitDrive(path);
    if (!split)
        return std::nullopt;
    // Split by hand: a name read from the disk may hold bytes kept as lone surrogates, which a
    // regular expression refuses to match.
    const QStringList given =
        split->rest.toString().replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    const QStringList parts = matchParts(split->root, given);
    return joined(parts.isEmpty() ? split->root : split->root + u'/' + parts.join(u'/'),
                  split->trailing);
}

} // namespace windowsPath
