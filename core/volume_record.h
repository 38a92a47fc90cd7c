#pragma once

#include <QString>

// What the system knows of the file system on a device or image file.
struct VolumeRecord {
    QString label;
    QString uuid;    // as the system spells it: "1A2B-3C4D" for FAT, 16 digits for NTFS
    QString type;    // the file system as probed ("vfat", "ext4"); empty when unknown
    QString version; // "FAT32", "FAT16", ...; empty when unknown
};
