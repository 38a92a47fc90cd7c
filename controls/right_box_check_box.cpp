/*
 * Paints a check box with its indicator at the right edge and the caption wrapped in the space to
 * its left. The box and caption rectangles are worked out on each call from the style's metrics
 * and the current size, so painting follows resizes.
 */
#include "controls/right_box_check_box.h"

#include <QPainter>
#include <QStyleOptionButton>

RightBoxCheckBox::RightBoxCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent) {
}

QRect RightBoxCheckBox::boxRect() const {
    const QSize box(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
                    style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this));
    // Centring example: a 40-pixel-high control with a 13-pixel box puts the box's top at (40 -
    // 13) / 2 = 13.
    return QRect(QPoint(width() - box.width(), (height() - box.height()) / 2), box);
}

QRect RightBoxCheckBox::captionRect() const {
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    // The caption stops one label spacing short of the box; max keeps its width at zero or more
    // when the control is narrower than the box.
    return QRect(0, 0, std::max(0, boxRect().left() - spacing), height());
}

void RightBoxCheckBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton box = option;
    box.rect = boxRect();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);

    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect caption = captionRect();
    painter.drawText(caption, captionFlags, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the text as actually drawn, one pixel wider on each side, instead
        // of the whole caption area.
        focus.rect = painter.boundingRect(caption, captionFlags, text()).adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool RightBoxCheckBox::hitButton(const QPoint &pos) const {
    // Any point inside the control counts as a hit, so presses on the caption or on blank space
    // toggle it too.
    return rect().contains(pos);
}
