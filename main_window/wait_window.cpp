/*
 * Builds the wait window shown during a song listing. It is a white, frameless tool window, 4815
 * by 1815 twips, with an icon on the left and a wrapped, bold, centred message. A grey frame shape
 * covers the whole area and is raised above the other children. The window is centred on the
 * primary screen's available area.
 */
#include "main_window/wait_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "controls/bitmap.h"
#include "controls/fonts.h"
#include "controls/frame_shape.h"
#include "core/twips.h"

frmWait::frmWait() {
    setObjectName(QStringLiteral("frmWait"));
    // A tool window has no taskbar button; it has no owner, so it stands on its own.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Showing it does not take activation away from the window that is active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFixedSize(twips::size(4815, 1815));

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(bitmap(QStringLiteral(":/images/wait_folder.bmp")));
    imgIcon->setGeometry(twips::rect(0, 0, 1935, 1755));

    lblListInfo = new QLabel(QStringLiteral("Please wait while the iPod Database loads"), this);
    lblListInfo->setObjectName(QStringLiteral("lblListInfo"));
    lblListInfo->setTextFormat(Qt::PlainText);
    lblListInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblListInfo->setWordWrap(true);
    lblListInfo->setFont(arialFont(9, true));
    lblListInfo->setGeometry(twips::rect(2040, 600, 2775, 495));

    Shape1 = new FrameShape(this, QColor(128, 128, 128), 2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twips::rect(0, 0, 4815, 1815));
    // Raised so the frame is drawn above the icon and the label it covers.
    Shape1->raise();

    // Moving by the difference between the two centres puts the window's centre on the screen's
    // centre. Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
