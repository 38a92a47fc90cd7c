#include "main_window/frm_main.h"

void frmMain::cmdGetLyrics_Click() {
}

void frmMain::cmdGetLyricsManualMode_Click() {
}

void frmMain::cmdManualMode_Click() {
}

void frmMain::ShowPageText() {
}
