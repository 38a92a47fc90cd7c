#pragma once

#include <optional>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include <QString>

#include "core/drive_entry.h"
#include "system/files/root_walk.h"

// Paths written as the program builds them ("c:\Notes\Quillsong\A - B"), opened on this
// machine. A path ends at its first NUL, as the system's own strings do; backslashes and
// slashes separate; "." and ".." are taken from the text, ".." stopping at the drive's root;
// a path without a drive lies below the current folder. What a path names is reached by a
// RootWalk from its drive's root: nothing a path names, through whatever links the drive
// holds, lies above that root.
namespace windowsPath {

// The drives of this machine: c: the root file system, then the mounted volumes.
std::vector<DriveEntry> driveTable();
// Tests give their own table, which then answers for every drive of the process (findDrive,
// and every path) until nullopt puts this machine's back.
void setDriveTable(std::optional<std::vector<DriveEntry>> table);
std::optional<DriveEntry> findDrive(QChar letter);

// The walk to what a path names, its last name left as `last` says. Nothing, with errno set,
// when the path names a drive that is not in the table or is relative while there is no
// current folder (ENOENT), or the walk stops (see RootWalk::walk). A path that ends in a
// separator names a folder: with Last::Follow, an entry there that is not one gives ENOTDIR.
std::optional<RootWalk> locate(const QString &path, RootWalk::Last last);

// Opens what a path names, links followed below the root: a descriptor, or -1 with errno set.
// A link at the end that leads above the root gives EXDEV.
int open(const QString &path, int flags, mode_t mode = 0);

// The status of what a path names, links followed below the root; nothing with errno set.
std::optional<struct stat> statusOf(const QString &path);

// The path of this machine that a path leads to, links followed: for tests and messages.
std::optional<QString> resolve(const QString &path);

} // namespace windowsPath
