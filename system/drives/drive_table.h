#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "core/drive_entry.h"

namespace windowsPath {

// The volumes that a mount table in /proc/self/mountinfo form gives as drives, without their
// labels: first the root file system, always c:, then, still without letters, each volume
// backed by a block device or mounted under /media or /run/media, in the order they were
// mounted, a volume mounted in two places once. Mount points are kept as the file system's
// bytes (localNames).
std::vector<DriveEntry> volumesFromMountInfo(const QByteArray &mountInfo);

// This machine's drives, in letter order: c:, then the mounted volumes, each with the letter
// it was first given (driveLetters, remembered by driveLetterFile). Labels are read from the
// volumes only when asked for, since finding a drive's folder happens for every path and
// needs none.
// One table serves the whole process (a static, shared by every thread): every path asks for
// its drive, so the mount table is read at the first call and again only when the kernel says
// the mounts have changed, and the letters file is read once, at the first reading.
std::vector<DriveEntry> systemDriveTable(bool withLabels = true);

// The folder of one of this machine's drives, without copying the table.
std::optional<QString> systemMountRoot(QChar letter);

} // namespace windowsPath
