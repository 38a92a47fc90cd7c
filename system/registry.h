#pragma once

#include <QString>
#include <QVariant>

// The current user's registry as the program uses it: the values of the one key
// HKCU\Software\Orvanta\Quillsong, addressed by full paths such as
// "HKCU\Software\Orvanta\Quillsong\iPodDrive". Kept where and as QSettings keeps them in its native
// format, the INI file $XDG_CONFIG_HOME/Orvanta/Quillsong.conf, so that files either wrote keep
// working; but each call reads or writes its one value only, and never decodes another. Value
// names are compared without regard to letter case, as the registry does. A file larger than
// 16 MiB is neither read nor written. Every failure throws a VbError.
class RegistryShell {
public:
    // The value stored at the path, as text; a value that holds serialised data is no text and
    // comes back as an empty QVariant, undecoded. An error when it is missing or cannot be read.
    QVariant RegRead(const QString &path) const;
    // Stores a string value, or a number when type is "REG_DWORD": that value's line alone
    // changes, or is added. The file holds it on return, written whole or not at all.
    void RegWrite(const QString &path, const QVariant &value, const QString &type = {});
    // Removes the value's line; an error when it is missing.
    void RegDelete(const QString &path);
};
