#include "main_window/frm_main.h"

void frmMain::chkVoltage_Click() {
}

void frmMain::chkDeepSleep_Click() {
}

void frmMain::chkDiskSpin_Click() {
}
