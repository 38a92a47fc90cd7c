/*
 * Gives the About and Help windows the same borderless white look, fixed size and screen-centred
 * position. Call setUp before frame, since frame copies the window's rect at the moment it is
 * made.
 */
#include "main_window/info_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "controls/frame_shape.h"
#include "controls/taskbar.h"
#include "core/twips.h"
#include "picture_button/mac_os_button.h"

namespace infoWindow {

void setUp(QWidget *window, int widthTwips, int heightTwips) {
    // A window of its own with no parent: the main window can come in front of it and answers
    // while it is open.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setAutoFillBackground(true);
    // Without auto-fill the palette's white would not be painted behind the children.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setFixedSize(twips::size(widthTwips, heightTwips));
    // With no primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

FrameShape *frame(QWidget *window) {
    auto *shape = new FrameShape(window, QColor(128, 128, 128), 2);
    shape->setObjectName(QStringLiteral("Shape1"));
    // A later resize of the window is not followed by the frame.
    shape->setGeometry(window->rect());
    return shape;
}

MacOsButton *button(QWidget *window, const Ambient &ambient, const StoredLayout &layout,
                    const QString &name, int left, int top) {
    auto *made = new MacOsButton(window, ambient);
    made->setObjectName(name);
    // Every such button is 1215 by 375 twips; only its top-left corner varies.
    made->setGeometry(twips::rect(left, top, 1215, 375));
    if (layout.has(name))
        made->ReadProperties(layout.bag(name));
    else
        made->InitProperties();
    return made;
}

void showActive(QWidget *window) {
    // Only a hidden window gets the taskbar treatment, so showing it again does not repeat it.
    if (!window->isVisible())
        keepOffTaskbar(window);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace infoWindow
