/*
 * Handles the main window's caption labels. Each mouse-move handler passes the area under the
 * mouse to titleBar::captionSettings and writes the captions it returns onto the four labels. Each
 * click handler exits, minimises, sets a new height or opens the About window.
 */
#include <array>

#include "controls/mouse_label.h"
#include "controls/window_drag.h"
#include "core/title_bar.h"
#include "core/twips.h"
#include "main_window/about_window.h"
#include "main_window/frm_main.h"
#include "system/program_end.h"

namespace {

void showGlyphs(frmMain &window, titleBar::MoveOver where) {
    const std::array<MouseLabel *, 4> labels = {window.lblExit, window.lblMinimise, window.lblAbout,
                                                window.lblShort};
    for (const titleBar::CaptionSetting &setting : titleBar::captionSettings(where))
        labels[static_cast<std::size_t>(setting.label)]->setText(setting.caption);
}

} // namespace

void frmMain::Form_MouseMove() {
    showGlyphs(*this, titleBar::MoveOver::Form);
}

void frmMain::lblExit_MouseMove() {
    showGlyphs(*this, titleBar::MoveOver::Exit);
}

void frmMain::lblMinimise_MouseMove() {
    showGlyphs(*this, titleBar::MoveOver::Minimise);
}

void frmMain::lblAbout_MouseMove() {
    showGlyphs(*this, titleBar::MoveOver::About);
}

void frmMain::lblShort_MouseMove() {
    showGlyphs(*this, titleBar::MoveOver::Short);
}

void frmMain::imgControlBox_MouseMove() {
    showGlyphs(*this, titleBar::MoveOver::ControlBox);
}

void frmMain::lblExit_Click() {
    // The About, Help and Wait windows go with the program.
    hide();
    // The window is hidden first, so it disappears before the program ends.
    endProgram();
}

void frmMain::lblMinimise_Click() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void frmMain::lblShort_Click() {
    // The new height is worked out from the current one, so repeated clicks follow whatever
    // sequence rolledHeight gives.
    setHeightTwips(titleBar::rolledHeight(heightTwips()));
}

void frmMain::lblAbout_Click() {
    frmAbout::open();
}

void frmMain::MoveForm() {
    dragWindow(this);
}

void frmMain::setHeightTwips(int heightTwips) {
    // Only the height changes: a resize keeps the window's top-left corner where it is.
    m_heightTwips = heightTwips;
    // setFixedHeight sets both the minimum and maximum height, so the window cannot be resized to
    // another height. Twips are converted to pixels only here.
    setFixedHeight(twips::toPixels(heightTwips));
}
