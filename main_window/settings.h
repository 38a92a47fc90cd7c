#pragma once

#include <QString>

class QLineEdit;
class frmMain;

// The settings store, over the registry. No operation ever reports a failure: a value that is
// missing or cannot be read reads as the empty text, and a write that fails is dropped.
namespace modReg {

QString ReadRegString(const QString &path);
void WriteRegString(const QString &path, const QString &value);
void WriteRegDword(const QString &path, qint16 value);
void DeleteRegValue(const QString &path);

} // namespace modReg

// The five settings, in the order in which they are read, defaulted and written.
struct Setting {
    const char *readName;  // the flag is read as "startup" and written as "Startup"; the
    const char *writeName; // registry compares names without regard to letter case
    QLineEdit *frmMain::*box;
    const char *defaultText;
};

extern const Setting settingsTable[5];
extern const QString settingsKey; // "HKCU\Software\Orvanta\Quillsong\"
