#include "main_window/title_bar.h"

#include <array>

#include "main_window/about_window.h"
#include "main_window/frm_main.h"
#include "platform/mouse_label.h"
#include "platform/program_end.h"
#include "platform/twips.h"
#include "platform/window_drag.h"

namespace titleBar {

namespace {

using enum Glyph;

const QString cleared;

// Each label's move shows its glyph; the clearing is uneven on purpose: a glyph stays until a
// move over the title-bar picture or the bare window, or over the one neighbour that clears it.
const CaptionSetting exitMove[] = {{Exit, QStringLiteral("x")}, {Minimise, cleared}};
const CaptionSetting minimiseMove[] = {
    {Minimise, QStringLiteral("~")}, {Exit, cleared}, {About, cleared}};
const CaptionSetting aboutMove[] = {{About, QStringLiteral("?")}};
const CaptionSetting shortMove[] = {{Short, QStringLiteral("=")}};
const CaptionSetting clearAll[] = {
    {Exit, cleared}, {Minimise, cleared}, {Short, cleared}, {About, cleared}};

struct GlyphRule {
    MoveOver where;
    std::span<const CaptionSetting> settings;
};

const GlyphRule glyphRules[] = {
    {MoveOver::Exit, exitMove},   {MoveOver::Minimise, minimiseMove},
    {MoveOver::About, aboutMove}, {MoveOver::Short, shortMove},
    {MoveOver::Form, clearAll},   {MoveOver::ControlBox, clearAll},
};

} // namespace

std::span<const CaptionSetting> captionSettings(MoveOver where) {
    for (const GlyphRule &rule : glyphRules)
        if (rule.where == where)
            return rule.settings;
    return {};
}

int rolledHeight(int heightTwips) {
    if (heightTwips == fullHeight)
        return rolledUpHeight;
    if (heightTwips == rolledUpHeight)
        return fullHeight;
    return heightTwips;
}

} // namespace titleBar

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
    endProgram();
}

void frmMain::lblMinimise_Click() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void frmMain::lblShort_Click() {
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
    setFixedHeight(twips::toPixels(heightTwips));
}
