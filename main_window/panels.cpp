#include <QTimer>

#include "controls/picture_panel.h"
#include "core/panel_slide.h"
#include "core/skip_steps.h"
#include "main_window/frm_main.h"

namespace {

void startOpeningSlide(QTimer *opening, QTimer *closing, PicturePanel *panel) {
    skipFailingSteps({
        // Two slides at once would hold the panel half-way for good: opening stops a closing.
        [&] { closing->stop(); },
        [&] { opening->start(); },
        [&] { panel->show(); },
    });
}

void startClosingSlide(QTimer *opening, QTimer *closing, PicturePanel *panel) {
    // Likewise a Close stops an opening slide that has not yet reached the top; at the top
    // the opening timer may still run after a repeated opening click, and gives its one bounce.
    if (panel->heightTwips() < panelSlide::openHeight)
        opening->stop();
    closing->start();
}

void openingTick(QTimer *timer, PicturePanel *panel) {
    const auto tick = panelSlide::opening(panel->heightTwips());
    panel->setHeightTwips(tick.height);
    if (!tick.timerOn)
        timer->stop();
}

void closingTick(QTimer *timer, PicturePanel *panel) {
    const auto tick = panelSlide::closing(panel->heightTwips());
    panel->setHeightTwips(tick.height);
    if (!tick.timerOn) {
        timer->stop();
        panel->hide();
    }
}

} // namespace

void frmMain::cmdSettings_Click() {
    startOpeningSlide(tmrSettings, tmrclose, picSettings);
}

void frmMain::cmdTools_Click() {
    startOpeningSlide(tmrTools, tmrCloseTools, picTools);
}

void frmMain::cmdCloseTools_Click() {
    startClosingSlide(tmrTools, tmrCloseTools, picTools);
}

void frmMain::startSettingsClosingSlide() {
    startClosingSlide(tmrSettings, tmrclose, picSettings);
}

void frmMain::tmrSettings_Timer() {
    openingTick(tmrSettings, picSettings);
}

void frmMain::tmrclose_Timer() {
    closingTick(tmrclose, picSettings);
}

void frmMain::tmrTools_Timer() {
    openingTick(tmrTools, picTools);
}

void frmMain::tmrCloseTools_Timer() {
    closingTick(tmrCloseTools, picTools);
}
