#include "main_window/frm_main.h"

void frmMain::cmdListSongs_Click() {
}

void frmMain::imgList_Click() {
    cmdListSongs_Click();
}
