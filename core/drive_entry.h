#pragma once

#include <QChar>
#include <QString>

// A drive as the program names it ("d:") and where it lives on this machine.
struct DriveEntry {
    QChar letter;      // lower case
    QString mountRoot; // a folder of this machine
    QString device;    // the block device behind it, where there is one
    QString fsType;    // the Linux file-system type
    QString label;     // the volume label, where the volume has one
};
