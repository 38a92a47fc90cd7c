/*
 * Runs the built program as a separate process on an Xvfb display and drives it from outside with
 * xdotool clicks at fixed window coordinates. Settings are written through RegistryShell before
 * the start, and a temporary folder stands in for the player. An HttpServer on loopback is the
 * program's proxy, so network requests can be checked without leaving the machine. Each test
 * checks its results through files, stored settings, the targets the proxy saw and window
 * geometry, then ends the program through its exit glyph and expects exit code 0.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/http_server.h"
#include "support/temp_config.h"
#include "support/x_session.h"
#include "system/registry.h"

// The real program in a real X server, driven from outside with the mouse.
namespace {

// Registry prefix to which each setting's name is added.
const QString key = QStringLiteral("HKCU\\Software\\Orvanta\\Quillsong\\");

// Window places in pixels (the layout's twips over 15), at the middle of each click label.
struct Place {
    // A point inside the main window, relative to its top-left corner, passed to XSession::click.
    int x;
    int y;
};
constexpr Place listSongs{53, 36};
constexpr Place getLyrics{53, 68};
constexpr Place copyToIPod{53, 132};
constexpr Place tools{53, 188};
constexpr Place settings{53, 220};
constexpr Place voltageBox{320, 44};
constexpr Place panelClose{373, 200};
constexpr Place firstSongRow{170, 24 + 30};
// Near the right end of the title strip: x 635 of a 652-pixel width, y 10 within the 19-pixel
// strip left after rolling up.
constexpr Place rollUp{635, 10};
// The exit glyph sits at the left end of the title strip.
constexpr Place exitGlyph{12, 8};

// Builds a file of 1128 bytes: 1000 bytes of 0xFF and then a 128-byte ID3v1 tag. The tag is "TAG",
// a 30-byte title and a 30-byte artist, each padded with NUL, and the rest is zero.
QByteArray tagged(const QByteArray &title, const QByteArray &artist) {
    QByteArray tag("TAG");
    tag += title.leftJustified(30, '\0') + artist.leftJustified(30, '\0');
    tag = tag.leftJustified(128, '\0');
    return QByteArray(1000, '\xff') + tag;
}

// Backslashed, from c:, as the settings hold folders.
QString windowsFolder(const QString &localFolder) {
    // On Linux toNativeSeparators leaves '/' alone, so the replace turns every separator into a
    // backslash. A trailing separator is added first: /tmp/p/Notes becomes \tmp\p\Notes\.
    return QDir::toNativeSeparators(localFolder + u'/').replace(u'/', u'\\');
}

class EndToEnd : public ::testing::Test {
protected:
    // Skips the test when Xvfb or xdotool is missing or no server starts. Creates the music,
    // device and Notes folders, but not Notes/Quillsong, which the settings panel is expected to
    // create.
    void SetUp() override {
        if (const QString tool = XSession::missingTool(); !tool.isEmpty())
            GTEST_SKIP() << tool.toStdString()
                         << " is not installed: the end-to-end test needs Xvfb and xdotool";
        m_x = std::make_unique<XSession>();
        if (!m_x->started())
            GTEST_SKIP() << "no X server could be started here";
        QDir player(m_player.path());
        player.mkpath(QStringLiteral("iPod_Control/Music/F00"));
        player.mkpath(QStringLiteral("iPod_Control/Device"));
        player.mkpath(QStringLiteral("Notes"));
    }

    // Kills a program a failed test left running, and waits up to 5 s for it. The process is
    // released before the X session it draws on.
    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(5000);
        }
        m_program.reset();
        m_x.reset();
    }

    // Writes the drive, the three folders and Startup = "1" under key.
    void storeSettings(const QString &drive, const QString &database, const QString &lyrics,
                       const QString &device) {
        RegistryShell registry;
        registry.RegWrite(key + QStringLiteral("iPodDrive"), drive);
        registry.RegWrite(key + QStringLiteral("iPodDB"), database);
        registry.RegWrite(key + QStringLiteral("iQuillsong"), lyrics);
        registry.RegWrite(key + QStringLiteral("iPodDevice"), device);
        registry.RegWrite(key + QStringLiteral("Startup"), QStringLiteral("1"));
    }

    // Starts the program and gives its main window.
    QString start(int proxyPort) {
        // The test process's own QT_QPA_PLATFORM is removed so the child draws on the X display.
        // The child gets its own config and runtime folders. http_proxy and https_proxy point at
        // the loopback server, and no_proxy is removed so that no host skips the proxy.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), m_x->display());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(proxyPort);
        environment.insert(QStringLiteral("http_proxy"), proxy);
        environment.insert(QStringLiteral("https_proxy"), proxy);
        environment.remove(QStringLiteral("no_proxy"));
        environment.remove(QStringLiteral("NO_PROXY"));
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(environment);
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        endsWithThisProcess(*m_program);
        m_program->start(QStringLiteral(QUILLSONG_PROGRAM), {});
        EXPECT_TRUE(m_program->waitForStarted(10000));
        QStringList windows;
        // Waits for a visible window whose title is exactly Quillsong. If none appears, value(0)
        // gives an empty string, which callers treat as failure.
        waitUntil([&] {
            windows = m_x->visibleWindows(QStringLiteral("^Quillsong$"));
            return !windows.isEmpty();
        });
        return windows.value(0);
    }

    // True only when the program ends within 20 s, exits normally and returns 0.
    bool endsWithStatusZero() {
        return m_program->waitForFinished(20000) &&
               m_program->exitStatus() == QProcess::NormalExit && m_program->exitCode() == 0;
    }

    QString playerPath(const QString &relative) const { return m_player.filePath(relative); }

    TempConfig m_config;
    QTemporaryDir m_runtime;
    QTemporaryDir m_player;
    std::unique_ptr<XSession> m_x;
    std::unique_ptr<QProcess> m_program;
};

TEST_F(EndToEnd, APersonListsFetchesSavesAndSwitchesOptions) {
    QFile song(playerPath(QStringLiteral("iPod_Control/Music/F00/milkshake.mp3")));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(tagged("Milkshake", "Kelis"));
    song.close();
    storeSettings(QStringLiteral("c:"), windowsFolder(playerPath(QStringLiteral("iPod_Control"))),
                  windowsFolder(playerPath(QStringLiteral("Notes/Quillsong"))),
                  windowsFolder(playerPath(QStringLiteral("iPod_Control/Device"))));

    // A proxy on loopback: plain http gets a page, a tunnel for https is refused.
    HttpServer proxy(
        [](const std::string &target) {
            return target.rfind("http://", 0) == 0 ? httpAnswer(200, "<p>la la</p>")
                                                   : httpAnswer(403, "");
        },
        8);

    const QString window = start(proxy.port());
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed";
    const QRect shown = m_x->geometry(window);
    EXPECT_EQ(shown.size(), QSize(652, 258));
    // Centred on the 1024x768 screen: (186, 255).
    EXPECT_EQ(shown.topLeft(), QPoint((1024 - 652) / 2, (768 - 258) / 2))
        << "centred on the screen";
    m_x->screenshot(QStringLiteral(QUILLSONG_BUILD_DIR "/end_to_end_startup.png"));

    // A device option on the tools panel, ticked and cleared.
    const QString flag = playerPath(QStringLiteral("iPod_Control/Device/_show_voltage"));
    m_x->click(window, tools.x, tools.y);
    // The click is repeated until the flag file appears within 500 ms of it, since the first click
    // may land before the tools panel is shown.
    EXPECT_TRUE(waitUntil([&] {
        m_x->click(window, voltageBox.x, voltageBox.y);
        return waitUntil([&] { return QFile::exists(flag); }, 500);
    }));
    // Ticking writes the flag file empty.
    EXPECT_EQ(QFileInfo(flag).size(), 0);
    m_x->click(window, voltageBox.x, voltageBox.y);
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(flag); }));

    // The settings panel opened and closed: five values stored, the lyrics folder made.
    m_x->click(window, panelClose.x, panelClose.y); // shuts the tools panel first
    // Opens the settings panel after the tools panel has been shut.
    m_x->click(window, settings.x, settings.y);
    const QString lyricsFolder = playerPath(QStringLiteral("Notes/Quillsong"));
    // The close is clicked again until the lyrics folder exists, since the folder is only made
    // when the panel closes.
    EXPECT_TRUE(waitUntil([&] {
        m_x->click(window, panelClose.x, panelClose.y);
        return waitUntil([&] { return QFileInfo(lyricsFolder).isDir(); }, 500);
    }));
    RegistryShell registry;
    for (const char *name : {"iPodDrive", "iPodDB", "iQuillsong", "iPodDevice", "Startup"})
        EXPECT_FALSE(registry.RegRead(key + QLatin1String(name)).toString().isEmpty()) << name;

    // The songs listed, a row chosen, its lyrics fetched (the tunnel is refused) and saved.
    m_x->click(window, listSongs.x, listSongs.y);
    // Listing must leave the main window as the only visible window, with no message box.
    EXPECT_TRUE(waitUntil([&] { return m_x->visibleWindows(QStringLiteral(".")).size() == 1; }));
    m_x->click(window, firstSongRow.x, firstSongRow.y);
    m_x->click(window, getLyrics.x, getLyrics.y);
    // The rest needs the fetch: it writes the note's links, and its address is read below.
    ASSERT_TRUE(waitUntil([&] { return !proxy.targets().empty(); }));
    // Saving writes the note under the lyrics folder, named "artist - title".
    m_x->click(window, copyToIPod.x, copyToIPod.y);
    const QString note = playerPath(QStringLiteral("Notes/Quillsong/Kelis - Milkshake"));
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(note); }));
    QStringList boxes;
    // The save's message box has the same title as the main window, so two windows match. Return
    // dismisses every match that is not the main window.
    EXPECT_TRUE(waitUntil([&] {
        boxes = m_x->visibleWindows(QStringLiteral("^Quillsong$"));
        return boxes.size() == 2;
    })) << "the save's message";
    for (const QString &box : boxes) {
        if (box != window)
            m_x->key(box, QStringLiteral("Return"));
    }
    QFile saved(note);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The note holds a play link and a stop link for the song's title, with \r\n line endings.
    EXPECT_EQ(
        saved.readAll(),
        QByteArray("<A HREF=\"ipod:music?song=Milkshake&NowPlaying=true\">Play This Song</A>\r\n"
                   "\r\n<A HREF=\"ipod:music?song=Milkshake&NowPlaying=false\">Stop This "
                   "Song</A>\r\n"));
    // The first target the proxy saw is the https tunnel to the lyrics host on port 443, which it
    // refused.
    EXPECT_EQ(proxy.targets().front(), "lyrics.orvanta.com:443");

    // Rolled up to the title strip and down again, then ended through the exit glyph.
    EXPECT_TRUE(waitUntil([&] { return m_x->visibleWindows(QStringLiteral(".")).size() == 1; }));
    // The first click rolls the window up to a 19-pixel strip, and the second restores the full
    // 258 pixels with the top edge unchanged.
    m_x->click(window, rollUp.x, rollUp.y);
    EXPECT_TRUE(waitUntil([&] { return m_x->geometry(window).height() == 19; }));
    m_x->click(window, rollUp.x, rollUp.y);
    EXPECT_TRUE(waitUntil([&] { return m_x->geometry(window).height() == 258; }));
    EXPECT_EQ(m_x->geometry(window).top(), shown.top());
    m_x->click(window, exitGlyph.x, exitGlyph.y);
    EXPECT_TRUE(endsWithStatusZero());
}

// q: has no drive behind it, the stored folders do not exist, and the proxy port is closed.
// Listing must still leave no message box and no extra window, and the program must keep running
// and exit with code 0.
TEST_F(EndToEnd, AnAbsentDriveAndFoldersStillLetTheProgramRun) {
    storeSettings(QStringLiteral("q:"), QStringLiteral("\\nowhere\\"), QStringLiteral("\\none\\"),
                  QStringLiteral("\\nothing\\"));
    const QString window = start(closedLoopbackPort());
    ASSERT_FALSE(window.isEmpty());
    m_x->click(window, listSongs.x, listSongs.y);
    EXPECT_TRUE(waitUntil([&] { return m_x->visibleWindows(QStringLiteral(".")).size() == 1; }))
        << "no message and no window left behind";
    EXPECT_EQ(m_program->state(), QProcess::Running);
    m_x->click(window, exitGlyph.x, exitGlyph.y);
    EXPECT_TRUE(endsWithStatusZero());
}

} // namespace
