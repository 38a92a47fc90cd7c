#pragma once

#include <QLabel>

// A label or picture that takes the mouse: it reports presses, moves (with or without a
// button held), releases and left-button clicks, as the skinned windows need.
class MouseLabel : public QLabel {
    Q_OBJECT
public:
    explicit MouseLabel(QWidget *parent = nullptr);

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseMove();
    void mouseUp(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_leftPressed = false;
};
