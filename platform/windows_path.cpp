#include "platform/windows_path.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "platform/local_names.h"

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

std::vector<DriveEntry> systemDriveTable();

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
    for (const DriveEntry &drive : driveTable()) {
        if (drive.letter == wanted)
            return drive;
    }
    return std::nullopt;
}

std::optional<QString> resolve(const QString &path) {
    QString root;
    QString rest = path;
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) {
        const auto drive = findDrive(path[0]);
        if (!drive)
            return std::nullopt;
        root = drive->mountRoot;
        rest = path.mid(2);
    } else {
        root = QDir::currentPath();
    }
    if (root.endsWith(u'/'))
        root.chop(1); // "/" becomes "", so joins below never double the separator

    const bool trailing = rest.endsWith(u'\\') || rest.endsWith(u'/');
    // Split by hand: a name read from the disk may hold bytes kept as lone surrogates, which a
    // regular expression refuses to match.
    const QStringList given = rest.replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    // Most paths name an entry exactly as it stands; one look at the whole path answers them,
    // where matching name by name would cost a look per folder of a deep path.
    const bool plain =
        !given.contains(QStringLiteral(".")) && !given.contains(QStringLiteral(".."));
    const QStringList parts =
        plain && existsExactly(root + u'/' + given.join(u'/')) ? given : matchParts(root, given);
    QString resolved = parts.isEmpty() ? root : root + u'/' + parts.join(u'/');
    if (resolved.isEmpty())
        resolved = QStringLiteral("/");
    if (trailing && !resolved.endsWith(u'/'))
        resolved += u'/';
    return resolved;
}

} // namespace windowsPath
