#pragma once

#include <QWidget>

class FrameShape;
class QLabel;

// The window shown while the song list is built: a fixed picture and a line of text.
class frmWait : public QWidget {
    Q_OBJECT
public:
    frmWait();

    FrameShape *Shape1;
    QLabel *imgIcon;
    QLabel *lblListInfo;
};
