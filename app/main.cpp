#include <QApplication>

#include "main_window/frm_main.h"
#include "platform/font_preparation.h"
#include "resources/resources.h"

int main(int argc, char *argv[]) {
    FontPreparation fonts;
    QApplication app(argc, argv);
    fonts.applicationMade();
    loadQuillsongResources();
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationName(QStringLiteral("Quillsong"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The main window is the start-up window; the program ends through its exit label.
    frmMain window;
    window.show();
    return app.exec();
}
