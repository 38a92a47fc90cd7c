/*
 * Paints a solid outline of one colour and width, letting mouse events pass through.
 */
#include "controls/frame_shape.h"

#include <QPainter>

FrameShape::FrameShape(QWidget *parent, QColor colour, int widthPixels)
    : QWidget(parent), m_colour(colour), m_width(widthPixels) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrameShape::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(m_colour);
    // Each pass draws one rectangle a pixel further in, so width 3 gives a three-pixel border
    // inside the widget's edge.
    for (int i = 0; i < m_width; ++i)
        painter.drawRect(rect().adjusted(i, i, -i - 1, -i - 1));
}
