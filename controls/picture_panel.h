#pragma once

#include <QPixmap>
#include <QWidget>

// A panel with a background picture drawn from its top-left corner; its height is kept in
// twips, so that slides in 20-twip steps meet their bounds exactly.
class PicturePanel : public QWidget {
public:
    PicturePanel(QWidget *parent, const QPixmap &background);

    int heightTwips() const { return m_heightTwips; }
    void setHeightTwips(int heightTwips);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_background;
    int m_heightTwips = 0;
};
