// Renders the main window offscreen with its settings panel open and saves it as a PNG, the
// picture that tools/make_assets.py marks with the Help window's steps.
//
//     build/tools/render_main_window main_window.png

#include <cstdio>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "main_window/frm_main.h"
#include "platform/dialogs.h"
#include "resources/resources.h"

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    // A first start: no stored settings or drive letters, and no message box can wait for a
    // click.
    QTemporaryDir config;
    QTemporaryDir runtime;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_STATE_HOME", config.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadQuillsongResources();
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationName(QStringLiteral("Quillsong"));
    RecordingDialogs quiet;
    setDialogs(&quiet);

    frmMain window;
    window.show();
    window.cmdSettings_Click();
    while (window.tmrSettings->isActive())
        window.tmrSettings_Timer();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
