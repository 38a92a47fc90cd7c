#pragma once

#include <QWidget>

class FrameShape;
class MacOsButton;
class QLabel;

// The Help window: a marked picture of the main window and the four steps of its use.
// There is at most one; it has no owner and no keyboard handling of its own.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    // Shows the Help window, creating it centred on the screen when there is none.
    static frmHelp *open();
    // The open Help window, or none.
    static frmHelp *instance();
    ~frmHelp() override;

    MacOsButton *cmdClose;
    FrameShape *Shape1;
    QLabel *lblSteps, *imgSteps;

    void cmdClose_Click();

private:
    frmHelp();
};
