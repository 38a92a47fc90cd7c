#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/windows_path.h"

namespace windowsPath {

// The drives that a mount table in /proc/self/mountinfo form gives, without their labels:
// c: the root file system, then each volume backed by a block device or mounted under /media
// or /run/media, in the order of its mount path, from d: on. Mount points are kept as the
// file system's bytes (localNames).
std::vector<DriveEntry> drivesFromMountInfo(const QByteArray &mountInfo);

// This machine's drives; labels are read from the volumes only when asked for, since finding
// a drive's folder happens for every path and needs none.
std::vector<DriveEntry> systemDriveTable(bool withLabels = true);

// The folder of one of this machine's drives, without copying the table.
std::optional<QString> systemMountRoot(QChar letter);

} // namespace windowsPath
