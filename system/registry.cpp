#include "system/registry.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/settings_text.h"
#include "core/vb_error.h"

namespace {

const QString programKey = QStringLiteral("Software\\Orvanta\\Quillsong");

// The program's own values take a few hundred bytes. A file far beyond that did not come from
// it, and reading it whole at each call would slow the start and hold its size in memory.
constexpr qint64 largestFile = 16 * 1024 * 1024;

// Found again at each use, so that a change of the user's configuration folder (tests point
// XDG_CONFIG_HOME elsewhere) is followed.
QString storePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvanta/Quillsong.conf");
}

VbError registryError(const QString &path) {
    return VbError(-2147024894, QStringLiteral("Invalid root in registry key \"%1\".").arg(path));
}

// The value name of a path under the program's key; an error for any other key.
QString valueName(const QString &path) {
    const qsizetype split = path.lastIndexOf(u'\\');
    if (split < 0)
        throw registryError(path);
    QString key = path.left(split);
    const QString name = path.mid(split + 1);
    for (const QString &root : {QStringLiteral("HKCU\\"), QStringLiteral("HKEY_CURRENT_USER\\")}) {
        if (key.startsWith(root, Qt::CaseInsensitive)) {
            key = key.mid(root.size());
            break;
        }
    }
    // A slash would name a group of the settings file, not a value of this key.
    if (key.compare(programKey, Qt::CaseInsensitive) != 0 || name.isEmpty() || name.contains(u'/'))
        throw registryError(path);
    return name;
}

// The file's text; none when there is no file.
std::optional<QByteArray> readStore(const QString &path) {
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(ErrorNumber::PermissionDenied);
    if (!file.isSequential() && file.size() > largestFile)
        throw VbError(ErrorNumber::PathFileAccessError);
    // A device tells no size: it is read to one byte past the limit.
    const QByteArray text = file.read(file.isSequential() ? largestFile + 1 : file.size());
    if (file.error() != QFileDevice::NoError)
        throw VbError(ErrorNumber::DeviceIoError);
    if (text.size() > largestFile)
        throw VbError(ErrorNumber::PathFileAccessError);
    return text;
}

// Writes the changed file beside the old one and renames it over, so that a failure at any point
// leaves the old file or the new one, never part of one.
void writeStore(const QString &path, QByteArrayView old, const QList<settingsText::Edit> &edits) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw VbError(ErrorNumber::PermissionDenied);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw VbError(ErrorNumber::PermissionDenied);
    for (const QByteArrayView piece : settingsText::editedPieces(old, edits)) {
        if (file.write(piece.data(), piece.size()) != piece.size())
            throw VbError(ErrorNumber::PermissionDenied);
    }
    if (!file.commit())
        throw VbError(ErrorNumber::PermissionDenied);
}

} // namespace

QVariant RegistryShell::RegRead(const QString &path) const {
    const QString name = valueName(path);
    const std::optional<QByteArray> file = readStore(storePath());
    const settingsText::StoredValue value =
        file ? settingsText::readValue(*file, name) : settingsText::StoredValue{};
    if (!value.stored)
        throw registryError(path);
    return value.text ? QVariant(*value.text) : QVariant();
}

void RegistryShell::RegWrite(const QString &path, const QVariant &value, const QString &type) {
    const QString name = valueName(path);
    const QString text = type.compare(QStringLiteral("REG_DWORD"), Qt::CaseInsensitive) == 0
                             ? QString::number(value.toInt())
                             : value.toString();
    const QString file = storePath();
    const QByteArray old = readStore(file).value_or(QByteArray());
    writeStore(file, old, {settingsText::setValue(old, name, text)});
}

void RegistryShell::RegDelete(const QString &path) {
    const QString name = valueName(path);
    const QString file = storePath();
    const std::optional<QByteArray> old = readStore(file);
    const QList<settingsText::Edit> edits =
        old ? settingsText::removeValue(*old, name) : QList<settingsText::Edit>{};
    if (edits.isEmpty())
        throw registryError(path);
    writeStore(file, *old, edits);
}
