#include "main_window/frm_main.h"

#include "platform/program_end.h"

#include <QWindow>

void frmMain::Form_MouseMove() {
}
void frmMain::lblExit_MouseMove() {
}
void frmMain::lblMinimise_MouseMove() {
}
void frmMain::lblAbout_MouseMove() {
}
void frmMain::lblShort_MouseMove() {
}
void frmMain::imgControlBox_MouseMove() {
}

void frmMain::lblExit_Click() {
    endProgram();
}

void frmMain::lblMinimise_Click() {
}

void frmMain::lblShort_Click() {
}

void frmMain::lblAbout_Click() {
}

void frmMain::MoveForm() {
    if (QWindow *window = windowHandle())
        window->startSystemMove();
}
