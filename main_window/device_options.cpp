#include "main_window/device_options.h"

#include <QCheckBox>
#include <QLineEdit>

#include "core/skip_steps.h"
#include "main_window/frm_main.h"

const DeviceFlag deviceFlags[3] = {
    {&frmMain::chkVoltage, "_show_voltage"},
    {&frmMain::chkDeepSleep, "_short_deepsleep"},
    {&frmMain::chkDiskSpin, "_disable_cache"},
};

namespace {

// Creates the flag file empty while the box is ticked, deletes it while it is clear. A file
// that cannot be made or removed leaves the box as the user set it, and nothing is shown.
void switchDeviceOption(frmMain &window, const DeviceFlag &flag) {
    skipFailingSteps({[&] {
        const bool ticked = (window.*flag.box)->isChecked();
        // Read at the moment of the click, so a folder just typed on the settings panel counts.
        const QString path =
            window.txtDrvOutput->text() + window.txtDevice->text() + QLatin1String(flag.fileName);
        if (ticked)
            window.fso->CreateTextFile(path);
        else
            window.fso->DeleteFile(path);
    }});
}

} // namespace

void frmMain::chkVoltage_Click() {
    switchDeviceOption(*this, deviceFlags[0]);
}

void frmMain::chkDeepSleep_Click() {
    switchDeviceOption(*this, deviceFlags[1]);
}

void frmMain::chkDiskSpin_Click() {
    switchDeviceOption(*this, deviceFlags[2]);
}
