#include "main_window/frm_main.h"

void frmMain::Processing() {
}

void frmMain::get_details(const QString &) {
}

void frmMain::lstFiles_Click() {
}

void frmMain::GetTagInf(const QString &) {
}
