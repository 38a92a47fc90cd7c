#pragma once

#include <QString>

#include "platform/property_bag.h"
#include "platform/stored_layout.h"

class FrameShape;
class MacOsButton;
class QWidget;

// What the About and Help windows share: a borderless white window of fixed size, centred on
// the screen, with no owner and no taskbar button, framed by a grey line.
namespace infoWindow {

void setUp(QWidget *window, int widthTwips, int heightTwips);
FrameShape *frame(QWidget *window);
// A picture button that restores its stored properties from the window's layout.
MacOsButton *button(QWidget *window, const Ambient &ambient, const StoredLayout &layout,
                    const QString &name, int left, int top);
// Shows an existing or new window, modeless, and activates it.
void showActive(QWidget *window);

} // namespace infoWindow
