/*
 * Turns a label's mouse events into signals. A click is a left release inside the label that
 * follows a left press on it.
 */
#include "controls/mouse_label.h"

#include <QMouseEvent>

MouseLabel::MouseLabel(QWidget *parent) : QLabel(parent) {
    // Tracking makes moves report with no button held.
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
}

void MouseLabel::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit mouseDown(event->button());
}

void MouseLabel::mouseMoveEvent(QMouseEvent *) {
    emit mouseMove();
}

void MouseLabel::mouseReleaseEvent(QMouseEvent *event) {
    // The release comes first, then the click, as the toolkit orders them.
    const bool click = event->button() == Qt::LeftButton && m_leftPressed &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signals go out, so a later left release with no press never counts as a
    // click.
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    emit mouseUp(event->button());
    if (click)
        emit clicked();
}
