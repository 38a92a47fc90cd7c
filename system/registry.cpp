#include "system/registry.h"

#include <memory>

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "core/vb_error.h"

namespace {

const QString programKey = QStringLiteral("Software\\Orvanta\\Quillsong");

// The store, found again at each use so that a change of the user's configuration folder
// (tests point XDG_CONFIG_HOME elsewhere) is followed; QSettings keeps its own paths for good.
std::unique_ptr<QSettings> openStore() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Orvanta/Quillsong.conf"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Orvanta"), QStringLiteral("Quillsong"));
#endif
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

// The stored name that matches, whatever its letter case.
QString storedName(const QSettings &store, const QString &name) {
    for (const QString &stored : store.childKeys()) {
        if (stored.compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return {};
}

void syncOrThrow(QSettings &store) {
    store.sync();
    if (store.status() != QSettings::NoError)
        throw VbError(ErrorNumber::PermissionDenied);
}

} // namespace

QVariant RegistryShell::RegRead(const QString &path) const {
    const QString name = valueName(path);
    const auto store = openStore();
    if (store->status() == QSettings::AccessError)
        throw VbError(ErrorNumber::PermissionDenied);
    const QString stored = storedName(*store, name);
    if (stored.isEmpty())
        throw registryError(path);
    return store->value(stored);
}

void RegistryShell::RegWrite(const QString &path, const QVariant &value, const QString &type) {
    const QString name = valueName(path);
    const auto store = openStore();
    // A name already stored keeps its letter case, as a registry value's does.
    const QString stored = storedName(*store, name);
    const QString target = stored.isEmpty() ? name : stored;
    if (type.compare(QStringLiteral("REG_DWORD"), Qt::CaseInsensitive) == 0)
        store->setValue(target, value.toInt());
    else
        store->setValue(target, value.toString());
    syncOrThrow(*store);
}

void RegistryShell::RegDelete(const QString &path) {
    const QString name = valueName(path);
    const auto store = openStore();
    const QString stored = storedName(*store, name);
    if (stored.isEmpty())
        throw registryError(path);
    store->remove(stored);
    syncOrThrow(*store);
}
