#include "platform/windows_path.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

std::optional<QString> resolve(const QString &path) {
    QString root;
    QString rest = path;
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) {
        const auto drive = mountRootOf(path[0]);
        if (!drive)
            return std::nullopt;
        root = *drive;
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
