/*
 * Builds the Help window: a picture, the wrapped plain-text steps beneath it, a grey frame and a
 * Close button, all at fixed twip positions. The file-level openWindow holds the one open window.
 * open() reuses it or makes a new one, and both the Close handler and the destructor forget it so
 * that the next opening builds afresh.
 */
#include "main_window/help_window.h"

#include <QApplication>
#include <QLabel>

#include "controls/bitmap.h"
#include "controls/fonts.h"
#include "controls/frame_shape.h"
#include "core/twips.h"
#include "main_window/info_window.h"
#include "picture_button/mac_os_button.h"

namespace {

// Shared by open, instance, Close and the destructor; it holds a pointer to the window and never
// deletes it.
infoWindow::OnlyOne<frmHelp> openWindow;

const QString stepsText = QStringLiteral(
    "Step 1: Adjust the settings and tell Quillsong where your iPod is. Step 2: Click \"List "
    "Songs\" wait until the iPod Database is Finished. Step 3: Highlight the song in the list and "
    "click \"Get Lyrics\" or Auto. Step 4: By Clicking \"Copy to iPod\" you have sent lyrics to "
    "the iPod");

} // namespace

frmHelp::frmHelp() {
    setObjectName(QStringLiteral("frmHelp"));
    infoWindow::setUp(this, 11655, 6375);
    // The button is built with this ambient in Run mode with the application's font.
    const Ambient ambient{HostMode::Run, QApplication::font()};
    // A button whose name is in this layout takes its stored properties; otherwise it gets its
    // initial ones.
    const StoredLayout layout = StoredLayout::load(QStringLiteral(":/layouts/frmHelp.json"));

    // Built back to front, so each lies in front of the ones before it.
    imgSteps = new QLabel(this);
    imgSteps->setObjectName(QStringLiteral("imgSteps"));
    imgSteps->setPixmap(bitmap(QStringLiteral(":/images/help_steps.bmp")));
    imgSteps->setGeometry(twips::rect(0, 0, 11610, 5355));

    lblSteps = new QLabel(this);
    lblSteps->setObjectName(QStringLiteral("lblSteps"));
    // Plain text, so the quotes and any angle brackets in the steps are shown as they stand and
    // never read as markup.
    lblSteps->setTextFormat(Qt::PlainText);
    lblSteps->setText(stepsText);
    lblSteps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSteps->setWordWrap(true);
    lblSteps->setFont(arialFont(9, true));
    lblSteps->setGeometry(twips::rect(120, 5400, 5775, 975));

    // The frame is built after the labels and covers the whole window rect, so it lies in front of
    // them along the edges.
    Shape1 = infoWindow::frame(this);
    cmdClose = infoWindow::button(this, ambient, layout, QStringLiteral("cmdClose"), 10320, 5880);
    connect(cmdClose, &MacOsButton::Click, this, &frmHelp::cmdClose_Click);
}

frmHelp::~frmHelp() {
    // This clears the pointer only while it still names this window, so a newer Help window stays
    // registered.
    openWindow.forget(this);
}

frmHelp *frmHelp::open() {
    return openWindow.open([] { return new frmHelp(); });
}

frmHelp *frmHelp::instance() {
    return openWindow.instance();
}

void frmHelp::cmdClose_Click() {
    // The Click comes from inside the button, so the window goes once the event has ended;
    // an opening before then already makes a new one.
    hide();
    openWindow.forget(this);
    deleteLater();
}
