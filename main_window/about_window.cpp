/*
 * Builds the About window and keeps at most one open through a file-level OnlyOne holder. open
 * creates the window through a factory when there is none and instance reports it. Both the
 * destructor and the close button tell the holder to forget it. The window stacks its picture,
 * texts and link back to front, then adds the frame and two buttons placed from a stored layout.
 * The buttons lead to the Help window and to closing, and the link opens with the system's default
 * handler.
 */
#include "main_window/about_window.h"

#include <algorithm>

#include <QLabel>

#include "controls/bitmap.h"
#include "controls/dialogs.h"
#include "controls/fonts.h"
#include "controls/frame_shape.h"
#include "controls/mouse_label.h"
#include "core/twips.h"
#include "main_window/help_window.h"
#include "main_window/info_window.h"
#include "picture_button/mac_os_button.h"

namespace {

// Shared by open, instance, the destructor and cmdClose_Click.
infoWindow::OnlyOne<frmAbout> openWindow;

const QString websiteAddress = QStringLiteral("https://www.orvanta.com/quillsong/");

// Plain text format, so a caption is never read as rich text. Top-left alignment and word wrap
// suit the paragraph labels.
template <typename Label = QLabel>
Label *label(QWidget *window, const char *name, const QString &text, QRect place) {
    auto *made = new Label(window);
    made->setObjectName(QString::fromLatin1(name));
    made->setTextFormat(Qt::PlainText);
    made->setText(text);
    made->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    made->setWordWrap(true);
    made->setGeometry(place);
    return made;
}

} // namespace

frmAbout::frmAbout() {
    setObjectName(QStringLiteral("frmAbout"));
    setFont(arialFont(9, true));
    infoWindow::setUp(this, 5415, 4455);
    // The buttons are made in run mode with the window's font. setFont ran first, so font()
    // returns the bold 9-point Arial.
    const Ambient ambient{HostMode::Run, font()};
    const StoredLayout layout = StoredLayout::load(QStringLiteral(":/layouts/frmAbout.json"));

    // Built back to front, so each lies in front of the ones before it.
    imgPlug = new QLabel(this);
    imgPlug->setObjectName(QStringLiteral("imgPlug"));
    imgPlug->setPixmap(bitmap(QStringLiteral(":/images/wall_socket.bmp")));
    // 1500 by 2115 twips is 100 by 141 pixels.
    imgPlug->setGeometry(twips::rect(0, 0, 1500, 2115));

    lblAbout = label(this, "lblAbout", QStringLiteral("About"), twips::rect(1680, 120, 1455, 495));
    lblAbout->setFont(arialFont(24, true));
    lblAboutText = label(
        this, "lblAboutText",
        QStringLiteral("Quillsong was designed and made by Orvanta. It is entirely free "
                       "(freeware) for everyone to use. If you enjoy it, please support it with a "
                       "donation of any size, which helps keep the software and its website "
                       "running."),
        twips::rect(1680, 720, 3615, 1455));
    // Made as a MouseLabel so it can report clicks, which open the address.
    lblLink =
        label<MouseLabel>(this, "lblLink", websiteAddress, twips::rect(1680, 2160, 2295, 255));
    lblLink->setFont(arialFont(9, true, true));
    // The address is one line, longer than the link's design width: the box grows to the
    // right as far as the text column, instead of wrapping the address out of sight.
    lblLink->setWordWrap(false);
    // The width is the text's natural width, but no less than the design width (2295 twips, 153
    // pixels) and no more than the text column (3615 twips, 241 pixels). std::clamp needs the low
    // bound at or below the high one, which holds here.
    lblLink->resize(
        std::clamp(lblLink->sizeHint().width(), lblLink->width(), twips::toPixels(3615)),
        lblLink->height());
    QPalette blue = lblLink->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblLink->setPalette(blue);
    // The cursor's hot spot sits 13 pixels across and 4 down in the hand picture.
    lblLink->setCursor(QCursor(QPixmap(QStringLiteral(":/images/hand.png")), 13, 4));
    lblHelp = label(this, "lblHelp", QStringLiteral("Help"), twips::rect(1680, 2520, 1215, 615));
    lblHelp->setFont(arialFont(24, true));
    lblHelpText = label(this, "lblHelpText",
                        QStringLiteral("If you would like help in using Quillsong please click "
                                       "the button below or use our website."),
                        twips::rect(1680, 3120, 3615, 735));

    Shape1 = infoWindow::frame(this);
    cmdClose = infoWindow::button(this, ambient, layout, QStringLiteral("cmdClose"), 4080, 3960);
    cmdHelp = infoWindow::button(this, ambient, layout, QStringLiteral("cmdHelp"), 1680, 3960);
    // Tab moves from Help to Close.
    setTabOrder(cmdHelp, cmdClose);

    connect(cmdHelp, &MacOsButton::Click, this, &frmAbout::cmdHelp_Click);
    connect(cmdClose, &MacOsButton::Click, this, &frmAbout::cmdClose_Click);
    connect(lblLink, &MouseLabel::clicked, this, &frmAbout::lblLink_Click);
}

frmAbout::~frmAbout() {
    // Clears the holder whatever destroys the window, so it does not keep a pointer to a deleted
    // window.
    openWindow.forget(this);
}

frmAbout *frmAbout::open() {
    // The lambda is how the holder creates the window. The constructor is private, so this is the
    // only way in from outside.
    return openWindow.open([] { return new frmAbout(); });
}

frmAbout *frmAbout::instance() {
    return openWindow.instance();
}

void frmAbout::cmdHelp_Click() {
    frmHelp::open();
}

void frmAbout::cmdClose_Click() {
    // The Click comes from inside the button, so the window goes once the event has ended;
    // an opening before then already makes a new one.
    hide();
    openWindow.forget(this);
    deleteLater();
}

void frmAbout::lblLink_Click() {
    // The address opened is the link's visible text, as set in the constructor.
    HyperLink(lblLink->text());
}

void frmAbout::HyperLink(const QString &URL) {
    dialogs().openWithDefaultHandler(URL);
}
