#pragma once

#include <QString>
#include <QVariant>

// The current user's registry as the program uses it: the values of the one key
// HKCU\Software\Orvanta\Quillsong, addressed by full paths such as
// "HKCU\Software\Orvanta\Quillsong\iPodDrive". Kept by QSettings in its native format (on Linux an
// INI file in the user's configuration folder). Value names are compared without regard to letter
// case, as the registry does. Every failure throws a VbError.
class RegistryShell {
public:
    // The value stored at the path; an error when it is missing or cannot be read.
    QVariant RegRead(const QString &path) const;
    // Stores a string value, or a number when type is "REG_DWORD"; the file holds it on return.
    void RegWrite(const QString &path, const QVariant &value, const QString &type = {});
    void RegDelete(const QString &path);
};
