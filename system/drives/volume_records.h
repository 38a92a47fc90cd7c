#pragma once

#include <QString>

#include "core/volume_record.h"

namespace volumeRecords {

// udev's /dev/disk/by-label and /dev/disk/by-uuid where they name the device, else a probe of
// the device when it can be read; the type and version always come from the probe.
VolumeRecord read(const QString &device);

// The device's folder under /sys/class/block (a partition's own); empty when it has none.
QString blockFolder(const QString &device);
// The device's size in bytes; 0 when it is unknown.
quint64 deviceSize(const QString &device);

// udev's links spell unsafe bytes as "\xHH".
QString decodeUdevName(const QString &name);

} // namespace volumeRecords
