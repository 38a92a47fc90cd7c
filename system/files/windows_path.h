#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "core/drive_entry.h"

namespace windowsPath {

// The drives of this machine: c: the root file system, then the mounted volumes.
std::vector<DriveEntry> driveTable();
// Tests give their own table, which then answers for every drive of the process (findDrive,
// resolve and the paths built on them) until nullopt puts this machine's back.
void setDriveTable(std::optional<std::vector<DriveEntry>> table);
std::optional<DriveEntry> findDrive(QChar letter);

// Resolves a path written as the program builds it ("c:\Notes\Quillsong\A - B") to a path of
// this machine. The path ends at its first NUL, as the system's own strings do; backslashes
// separate; a component whose exact name is missing is matched without regard to letter case;
// ".." stops at the drive's root. A path without a drive is relative to the current folder.
// Nothing, with errno set, when it names a drive that is not in the table (ENODEV) or is
// relative while there is no current folder (ENOENT).
std::optional<QString> resolve(const QString &path);

// The path as it stands (up to its first NUL), without matching letter case: the drive's root
// joined with the names. Nothing when it names a drive not in the table or steps through "."
// or "..".
std::optional<QString> exactPath(const QString &path);
// The same path as the system calls take it, localNames::encode of exactPath; nothing where
// exactPath gives nothing. The bytes are the calling thread's own and hold until its next call:
// one buffer serves every path, and the same path asked for again under the same drive folder
// (a file's length, then its opening) is not written again.
const QByteArray *exactLocalPath(const QString &path);

} // namespace windowsPath
