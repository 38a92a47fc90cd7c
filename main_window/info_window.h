#pragma once

#include <QString>

#include "controls/property_bag.h"
#include "controls/stored_layout.h"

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

// At most one of a window: an open one is only shown and activated again.
template <typename Window> class OnlyOne {
public:
    template <typename Make> Window *open(Make &&make) {
        if (!m_window)
            m_window = make();
        showActive(m_window);
        return m_window;
    }
    Window *instance() const { return m_window; }
    // A window that goes stops being the open one; the next opening makes a new one.
    void forget(const Window *window) {
        if (m_window == window)
            m_window = nullptr;
    }

private:
    Window *m_window = nullptr;
};

} // namespace infoWindow
