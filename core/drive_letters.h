#pragma once

#include <vector>

#include <QString>

#include "core/drive_entry.h"
#include "core/volume_record.h"

// A letter that a volume was given; it keeps the letter for as long as it lives.
struct RememberedLetter {
    QChar letter;        // d to z
    QString volume;      // the volume's identity
    qint64 lastSeen = 0; // when the volume was last present, in seconds since 1970
};

// A mounted volume before it has its letter.
struct MountedVolume {
    DriveEntry drive;
    QString identity;
};

struct Lettering {
    std::vector<DriveEntry> drives;           // the volumes that have a letter, in letter order
    std::vector<RememberedLetter> remembered; // every letter given, in letter order
    bool newLetter = false;                   // a volume was given a letter it did not hold
};

namespace driveLetters {

// How a volume is known wherever it is mounted: its file-system UUID, else its label and
// size, else its device, else its mount point.
QString identityOf(const VolumeRecord &record, quint64 size, const DriveEntry &drive);

// Gives each volume (in the order they were mounted) the letter remembered for it; a volume
// seen for the first time takes the lowest letter from d: that no remembered volume holds,
// present or not, and only when all of d: to z: are held, the letter of the volume absent
// longest. A volume that finds no letter is left out. No letter ever goes to two volumes:
// where remembered records claim one letter or one volume twice, a present volume's record
// wins, then the first one.
Lettering give(const std::vector<MountedVolume> &volumes,
               const std::vector<RememberedLetter> &remembered, qint64 now);

} // namespace driveLetters
