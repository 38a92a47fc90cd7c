#include "platform/windows_path.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

    QStringList parts;
    const bool trailing = rest.endsWith(u'\\') || rest.endsWith(u'/');
    for (const QString &part :
         rest.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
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
    QString resolved = parts.isEmpty() ? root : root + u'/' + parts.join(u'/');
    if (resolved.isEmpty())
        resolved = QStringLiteral("/");
    if (trailing && !resolved.endsWith(u'/'))
        resolved += u'/';
    return resolved;
}

} // namespace windowsPath
