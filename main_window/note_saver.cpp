#include "main_window/frm_main.h"

void frmMain::cmdsendtoipod_Click() {
}

void frmMain::SaveString(const QString &, const QString &) {
}
