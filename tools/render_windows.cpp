// Renders every window in the states a person sees them, offscreen, one PNG each, so that a
// change to what the windows show can be looked at. Its main_settings.png is the picture that
// tools/make_assets.py marks with the Help window's steps.
//
//     build/tools/render_windows OUTPUT_FOLDER

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QTemporaryDir>

#include "controls/dialogs.h"
#include "controls/picture_panel.h"
#include "controls/note_box.h"
#include "controls/song_grid.h"
#include "core/link_lines.h"
#include "main_window/about_window.h"
#include "main_window/frm_main.h"
#include "main_window/help_window.h"
#include "main_window/wait_window.h"
#include "resources/resources.h"
#include "system/files/windows_path.h"

namespace {

QString outputFolder;

void save(QWidget &window, const char *name) {
    const QString path =
        QDir(outputFolder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!window.grab().save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void openFully(QTimer *timer, void (frmMain::*tick)(), frmMain &window) {
    while (timer->isActive())
        (window.*tick)();
}

// A small player: a few songs with tags, one long enough to be cut by its column.
void makePlayer(const QString &root) {
    const struct {
        const char *file, *artist, *title;
    } songs[] = {
        {"F00/a.mp3", "Zephyr Lane", "Morning Light"},
        {"F00/b.mp3", "Arden Hollow", "The Long Road Home to the Sea"},
        {"F01/c.mp3", "Mira Quell", "Paper Boats"},
        {"F01/d.mp3", "", ""},
    };
    for (const auto &song : songs) {
        const QString path = root + QStringLiteral("/iPod_Control/Music/") + song.file;
        QDir().mkpath(QFileInfo(path).path());
        QByteArray tag(128, '\0');
        tag.replace(0, 3, "TAG");
        tag.replace(3, qstrlen(song.title), song.title);
        tag.replace(33, qstrlen(song.artist), song.artist);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(200, '\xff') + tag);
    }
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputFolder);
    // A first start with no stored settings or drive letters, and no message box that waits
    // for a click.
    QTemporaryDir config;
    QTemporaryDir runtime;
    QTemporaryDir player;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_STATE_HOME", config.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadQuillsongResources();
    RecordingDialogs quiet;
    setDialogs(&quiet);
    makePlayer(player.path());
    windowsPath::setDriveTable(std::vector<DriveEntry>{
        {u'c', QStringLiteral("/"), {}, {}, {}},
        {u'd', player.path(), {}, QStringLiteral("vfat"), QStringLiteral("IPOD")},
    });

    frmMain window;
    window.show();
    save(window, "main_start");

    window.cmdSettings_Click();
    openFully(window.tmrSettings, &frmMain::tmrSettings_Timer, window);
    save(window, "main_settings");

    window.cmdTools_Click();
    openFully(window.tmrTools, &frmMain::tmrTools_Timer, window);
    save(window, "main_tools");
    window.picTools->hide();
    window.picSettings->hide();

    window.txtDrvOutput->setText(QStringLiteral("d:"));
    window.cmdListSongs_Click();
    QApplication::processEvents();
    save(window, "main_list");

    window.cmdManualMode_Click();
    QApplication::processEvents();
    save(window, "main_manual");

    // A long note: a word wider than the box, lyrics lines and enough of them to scroll.
    QString lyrics = lyrics::openingLinkLine(QStringLiteral("Paper Boats")) + QString(300, u'w') +
                     QStringLiteral("\r\n");
    for (int verse = 1; verse <= 20; ++verse)
        lyrics += QStringLiteral("Verse %1: paper boats drift on the river, the\tlanterns glow "
                                 "and the night goes on and on\r\n")
                      .arg(verse);
    window.RTB->setText(lyrics + lyrics::closingLinkLine(QStringLiteral("Paper Boats")));
    QApplication::processEvents();
    save(window, "main_note");

    frmWait wait;
    wait.show();
    save(wait, "wait");

    save(*frmAbout::open(), "about");
    save(*frmHelp::open(), "help");
    return 0;
}
