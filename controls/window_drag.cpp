#include "controls/window_drag.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Follows the mouse for one drag: the press has already given the pressed element the mouse,
// so every move and the release pass through the application, wherever the pointer goes.
class FollowMouse : public QObject {
public:
    explicit FollowMouse(QWidget *window)
        : m_window(window), m_startPointer(QCursor::pos()), m_startWindow(window->pos()) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_window) {
            finish();
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto *move = static_cast<QMouseEvent *>(event);
            m_window->move(m_startWindow + move->globalPosition().toPoint() - m_startPointer);
            break;
        }
        case QEvent::MouseButtonRelease:
            finish();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish() {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPoint m_startPointer;
    QPoint m_startWindow;
};

} // namespace

void dragWindow(QWidget *window) {
    if (!window)
        return;
    QWindow *handle = window->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    new FollowMouse(window);
}
