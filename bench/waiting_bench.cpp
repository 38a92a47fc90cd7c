// What a person waits for, in the real program on a virtual display (Xvfb): from the program's
// start to its window mapped, against an empty frameless Qt window of the same size (and, to
// show what any text costs, the same window with one label in the main window's font, and, to
// show what libcurl's loading adds, that window linked with libcurl as the program is); and from
// the click on List Songs to the Wait window's unmapping, with the page cache dropped (as a player
// just plugged in) and warm, against the plain C++ readers. Times come from the X events
// themselves: the bench watches the root window's children being mapped and unmapped, and
// clicks through the XTEST extension. Best of several runs; the machine is shared, so single
// runs are noisy.
//     waiting_bench [PROGRAM]    PROGRAM: another build of the program, to compare with

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/bench_player.h"
#include "bench/c_readers.h"
#include "support/x_session.h"
#include "system/registry.h"

namespace {

constexpr int runs = 15;
constexpr int coldRuns = 5;
constexpr int guardMilliseconds = 60000; // against a hang, not a timing

// The List Songs button, in pixels from the main window's top-left corner.
constexpr int listSongsX = 53;
constexpr int listSongsY = 36;

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Drops the page cache, dentries and inodes of the whole machine; false where this user may
// not.
bool dropPageCache() {
    sync();
    std::ofstream control("/proc/sys/vm/drop_caches");
    control << "3" << std::endl;
    return control.good();
}

// One connection to the X server that sees the top-level windows come and go.
class Watcher {
public:
    struct Change {
        bool mapped;
        xcb_window_t window;
        Clock::time_point at;
    };

    explicit Watcher(const QString &display) {
        m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Watcher() { xcb_disconnect(m_connection); }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    bool usable() const {
        return xcb_connection_has_error(m_connection) == 0 &&
               xcb_get_extension_data(m_connection, &xcb_test_id)->present;
    }

    // The next window mapped or unmapped; nothing when none comes within `milliseconds`.
    std::optional<Change> next(int milliseconds) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const auto at = Clock::now();
                std::optional<Change> change;
                switch (event->response_type & 0x7f) {
                case XCB_MAP_NOTIFY:
                    change =
                        Change{true, reinterpret_cast<xcb_map_notify_event_t *>(event)->window, at};
                    break;
                case XCB_UNMAP_NOTIFY:
                    change = Change{
                        false, reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window, at};
                    break;
                default:
                    break;
                }
                std::free(event);
                if (change)
                    return change;
            }
            const int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count());
            if (left <= 0)
                return std::nullopt;
            pollfd wait{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&wait, 1, left);
        }
    }

    // The first window mapped or unmapped, as `mapped` says, other than `other`.
    std::optional<Change> nextChange(bool mapped, xcb_window_t other = XCB_NONE) {
        while (auto change = next(guardMilliseconds)) {
            if (change->mapped == mapped && change->window != other)
                return change;
        }
        return std::nullopt;
    }

    // Lets the events of a run that has ended go by.
    void drain() {
        while (next(300)) {
        }
    }

    void moveTo(xcb_window_t window, int x, int y) {
        auto *place =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!place)
            return;
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            static_cast<std::int16_t>(place->x + x),
                            static_cast<std::int16_t>(place->y + y), 0);
        std::free(place);
        xcb_flush(m_connection);
    }

    // A left click where the pointer stands; gives the moment the press went out.
    Clock::time_point click() {
        const auto at = Clock::now();
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(m_connection);
        return at;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};

class Programs {
public:
    Programs(const XSession &x, const QString &config, const QString &runtime) {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_environment.insert(QStringLiteral("DISPLAY"), x.display());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }

    // Starts a program and gives the moment it was started, with its first window once mapped.
    std::optional<std::pair<double, xcb_window_t>> start(Watcher &watcher, const QString &program) {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(m_environment);
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
        const auto started = Clock::now();
        m_process->start(program, {});
        const auto mapped = watcher.nextChange(true);
        if (!mapped)
            return std::nullopt;
        return std::pair{millisecondsBetween(started, mapped->at), mapped->window};
    }

    void stop(Watcher &watcher) {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished(10000);
        m_process.reset();
        watcher.drain();
    }

private:
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_process;
};

double best(int count, const std::function<double()> &run) {
    double fastest = 1e18;
    for (int i = 0; i < count; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

double timed(const std::function<void()> &step) {
    const auto start = Clock::now();
    step();
    return millisecondsBetween(start, Clock::now());
}

// The settings that point the program at the player, through c:, the root file system.
void storeSettings(const QString &player) {
    const QString key = QStringLiteral("HKCU\\Software\\Orvanta\\Quillsong\\");
    const QString database =
        QDir::toNativeSeparators(player + QStringLiteral("/iPod_Control/")).replace(u'/', u'\\');
    RegistryShell registry;
    registry.RegWrite(key + QStringLiteral("iPodDrive"), QStringLiteral("c:"));
    registry.RegWrite(key + QStringLiteral("iPodDB"), database);
    registry.RegWrite(key + QStringLiteral("Startup"), QStringLiteral("1"));
}

// A goal of 0 prints the ratio alone.
void printRatio(const char *what, double program, double reference, double goal = 0) {
    std::printf("%-48s %7.1f ms / %7.1f ms = %.2f", what, program, reference, program / reference);
    if (goal > 0)
        std::printf(" (goal %.1f or less)", goal);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (const QString tool = XSession::missingTool(); !tool.isEmpty()) {
        std::printf("%s is not installed: this benchmark needs Xvfb and xdotool\n",
                    qPrintable(tool));
        return 1;
    }
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/waiting_bench-XXXXXX"));
    const QString config = scratch.filePath(QStringLiteral("config"));
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    const QString player = scratch.filePath(QStringLiteral("player"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    storeSettings(player);
    std::printf("building %d files in %d folders in %s...\n", benchFolders * benchFilesPerFolder,
                benchFolders, qPrintable(player));
    buildBenchPlayer(player);

    XSession x;
    Watcher watcher(x.display());
    if (!x.started() || !watcher.usable()) {
        std::printf("no X server with the XTEST extension could be started here\n");
        return 1;
    }
    Programs programs(x, config, runtime);
    // Another build of the program (an earlier one, to compare) may be named on the command line.
    const QString program =
        argc > 1 ? QString::fromLocal8Bit(argv[1])
                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../app/quillsong");
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_window");
    const QString labelled =
        QCoreApplication::applicationDirPath() + QStringLiteral("/label_window");
    const QString labelledCurl =
        QCoreApplication::applicationDirPath() + QStringLiteral("/label_curl_window");

    const bool cold = dropPageCache();
    if (!cold)
        std::printf(
            "the page cache cannot be dropped here (it needs root): cold figures skipped\n");

    // Start-up, everything cached: a first start of each warms its libraries.
    const auto startUp = [&](const QString &which) {
        return best(runs + 1, [&] {
            const auto shown = programs.start(watcher, which);
            programs.stop(watcher);
            return shown ? shown->first : 1e18;
        });
    };
    const double bareStart = startUp(bare);
    const double labelledStart = startUp(labelled);
    const double labelledCurlStart = startUp(labelledCurl);
    const double programStart = startUp(program);

    // One listing in a program just started: the first a person makes after plugging in.
    const auto listing = [&](bool dropCache) {
        const auto shown = programs.start(watcher, program);
        double waited = 1e18;
        if (shown) {
            const xcb_window_t window = shown->second;
            watcher.next(500); // the program settles
            watcher.moveTo(window, listSongsX, listSongsY);
            watcher.next(200);
            if (dropCache)
                dropPageCache();
            const auto clicked = watcher.click();
            const auto wait = watcher.nextChange(true, window);
            const auto gone = wait ? watcher.nextChange(false, window) : std::nullopt;
            if (gone && gone->window == wait->window)
                waited = millisecondsBetween(clicked, gone->at);
        }
        programs.stop(watcher);
        return waited;
    };

    // Each C reader runs in a process of its own, as the listing is the first in a program just
    // started; the one-thread reader repeated in one process, its caches warm, is shown beside.
    const QString database = player + QStringLiteral("/iPod_Control");
    const QString cReader = QCoreApplication::applicationDirPath() + QStringLiteral("/c_reader");
    const auto reader = [&](bool dropCache, const QStringList &arguments) {
        return best(dropCache ? coldRuns : runs, [&] {
            if (dropCache)
                dropPageCache();
            QProcess process;
            process.start(cReader, arguments);
            process.waitForFinished(guardMilliseconds);
            bool read = false;
            const double milliseconds = QString::fromLatin1(process.readAllStandardOutput())
                                            .section(u' ', 0, 0)
                                            .toDouble(&read);
            return read ? milliseconds : 1e18;
        });
    };
    const QStringList minimal{QStringLiteral("minimal"), database};
    const QStringList typed1{QStringLiteral("typed"), QStringLiteral("1"), database};
    const QStringList typed4{QStringLiteral("typed"), QStringLiteral("4"), database};

    double coldListing = 0, coldMinimal = 0, coldTyped4 = 0;
    if (cold) {
        coldListing = best(coldRuns, [&] { return listing(true); });
        coldMinimal = reader(true, minimal);
        coldTyped4 = reader(true, typed4);
    }
    reader(false, minimal); // warms the cache
    const double warmListing = best(runs, [&] { return listing(false); });
    const double warmMinimal = reader(false, minimal);
    const double warmTyped1 = reader(false, typed1);
    const double warmTyped4 = reader(false, typed4);
    const std::string local = QFile::encodeName(database).toStdString();
    const double repeatedTyped1 = best(runs, [&] { return timed([&] { typedReader(local, 1); }); });

    std::printf("\nprogram: %s\n", qPrintable(program));
    std::printf("best of %d runs (cold: %d); 8-core machine shared with other work\n", runs,
                coldRuns);
    std::printf("start to first window mapped: program %.1f ms, empty Qt window %.1f ms, with one "
                "label %.1f ms, with one label and libcurl %.1f ms\n",
                programStart, bareStart, labelledStart, labelledCurlStart);
    if (cold) {
        std::printf("cold, click to Wait window unmapped: program %.1f ms; minimal walk %.1f ms, "
                    "typed reader on 4 threads %.1f ms\n",
                    coldListing, coldMinimal, coldTyped4);
    }
    std::printf("warm, click to Wait window unmapped: program %.1f ms; minimal walk %.1f ms, "
                "typed reader on 1 thread %.1f ms (repeated in one process %.1f ms), on 4 threads "
                "%.1f ms\n\n",
                warmListing, warmMinimal, warmTyped1, repeatedTyped1, warmTyped4);
    printRatio("start: program / empty Qt window", programStart, bareStart);
    printRatio("start: window with one label / empty Qt window", labelledStart, bareStart);
    printRatio("start: program / label window with libcurl", programStart, labelledCurlStart, 1.3);
    if (cold) {
        printRatio("cold listing: program / typed reader, 4 threads", coldListing, coldTyped4, 1.2);
        printRatio("cold listing: program / minimal walk", coldListing, coldMinimal);
    }
    printRatio("warm listing: program / typed reader, 1 thread", warmListing, warmTyped1, 1.5);
    printRatio("warm listing: program / typed reader repeated", warmListing, repeatedTyped1);
    printRatio("warm listing: program / minimal walk", warmListing, warmMinimal);
    return 0;
}
