#pragma once

#include <QCheckBox>

// A check box with its box at the right of the caption, drawn as the desktop the program was
// made for draws one: the box at the control's right edge, centred from top to bottom, and the
// caption left-aligned in the space left of it, from the control's left edge, word-wrapped onto
// as many lines as it needs and centred as a block from top to bottom. A click anywhere on the
// control toggles it.
class RightBoxCheckBox : public QCheckBox {
    Q_OBJECT
public:
    RightBoxCheckBox(const QString &caption, QWidget *parent);

    // Where the box and the caption are drawn.
    QRect boxRect() const;
    QRect captionRect() const;
    static constexpr int captionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
