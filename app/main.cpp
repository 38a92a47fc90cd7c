#include <QApplication>

#include "main_window/frm_main.h"
#include "resources/resources.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    loadQuillsongResources();
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationName(QStringLiteral("Quillsong"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The main window is the start-up window; the program ends through its exit label.
    frmMain window;
    window.show();
    return app.exec();
}
