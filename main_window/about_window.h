#pragma once

#include <QWidget>

class FrameShape;
class MacOsButton;
class MouseLabel;
class QLabel;

// The About window: who made the product, its website link, and the way to the Help window.
// There is at most one; it has no owner and no keyboard handling of its own.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    // Shows the About window, creating it centred on the screen when there is none.
    static frmAbout *open();
    // The open About window, or none.
    static frmAbout *instance();
    ~frmAbout() override;

    MacOsButton *cmdHelp, *cmdClose;
    FrameShape *Shape1;
    QLabel *lblHelpText, *lblHelp;
    MouseLabel *lblLink;
    QLabel *lblAboutText, *lblAbout, *imgPlug;

    void cmdHelp_Click();
    void cmdClose_Click();
    void lblLink_Click();
    // Opens an address with the system's default handler for it.
    void HyperLink(const QString &URL);

private:
    frmAbout();
};
