#pragma once

#include <QWidget>

// An outline rectangle that frames a window; it takes no mouse.
class FrameShape : public QWidget {
public:
    FrameShape(QWidget *parent, QColor colour, int widthPixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    int m_width;
};
