#include "main_window/frm_main.h"

void frmMain::Form_Load() {
}

void frmMain::cmdCloseSettings_Click() {
    startSettingsClosingSlide();
}

void frmMain::chkStartup_Click() {
}

void frmMain::drv1_Change() {
}
