/*
 * Draws a fixed picture on a white background and sizes the panel from a height kept in twips,
 * converted to pixels each time it is set.
 */
#include "controls/picture_panel.h"

#include <QPainter>

#include "core/twips.h"

PicturePanel::PicturePanel(QWidget *parent, const QPixmap &background)
    : QWidget(parent), m_background(background) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void PicturePanel::setHeightTwips(int heightTwips) {
    m_heightTwips = heightTwips;
    // The width is left as it is; only the height follows the twips.
    resize(width(), twips::toPixels(heightTwips));
}

void PicturePanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
