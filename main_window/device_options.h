#pragma once

class QCheckBox;
class frmMain;

// A device option: its box on the tools panel and the flag file that switches it on the player.
struct DeviceFlag {
    QCheckBox *frmMain::*box;
    const char *fileName;
};

// In the order of the boxes on the panel, which is also the order in which start-up reads them.
extern const DeviceFlag deviceFlags[3];
