// The song listing of a large player against a minimal walk in plain C++ that makes the same
// system calls.
// Builds 20,000 tagged MP3 files in 50 folders in a temporary folder, warms the cache, then
// prints the best of several runs of each, their ratio, and the memory the grid holds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "bench/bench_player.h"
#include "bench/bench_program.h"
#include "bench/c_readers.h"
#include "controls/song_grid.h"
#include "main_window/frm_main.h"
#include "main_window/song_search.h"
#include "system/files/windows_path.h"

namespace {

constexpr int runs = 7;

struct Timing {
    double best;    // wall-clock milliseconds of the fastest run
    double userCpu; // user and system processor milliseconds, averaged over the runs
    double systemCpu;
};

double processorMilliseconds(bool user) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const timeval &time = user ? usage.ru_utime : usage.ru_stime;
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

Timing measure(const std::function<void()> &run) {
    const double user = processorMilliseconds(true);
    const double system = processorMilliseconds(false);
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return {best, (processorMilliseconds(true) - user) / runs,
            (processorMilliseconds(false) - system) / runs};
}

} // namespace

int main(int argc, char **argv) {
    const BenchProgram program(argc, argv);

    const QString player = program.scratchPath(QStringLiteral("player"));
    std::printf("building %d files in %d folders...\n", benchFolders * benchFilesPerFolder,
                benchFolders);
    buildBenchPlayer(player);
    windowsPath::setDriveTable(std::vector<DriveEntry>{
        {u'c', QStringLiteral("/"), {}, {}, {}},
        {u'b', player, {}, QStringLiteral("vfat"), QStringLiteral("IPOD")},
    });

    const std::string database =
        QFile::encodeName(player + QStringLiteral("/iPod_Control")).toStdString();
    int found = 0;
    for (int i = 0; i < 2; ++i)
        found = minimalWalk(database); // warms the cache
    const Timing minimal = measure([&] { found = minimalWalk(database); });

    frmMain window;
    window.show();
    QApplication::processEvents();
    window.txtDrvOutput->setText(QStringLiteral("b:"));
    window.txtiPodDB->setText(QStringLiteral("\\iPod_Control\\"));
    const double empty = residentMegabytes();

    const Timing listing = measure([&] {
        window.cmdListSongs_Click();
        QApplication::processEvents(); // the grid shows its rows
    });
    const double full = residentMegabytes();

    // Where the time goes: the listing's three long steps, each timed on its own.
    double search = 0, tags = 0, sort = 0;
    {
        const auto timed = [](const std::function<void()> &step) {
            const auto start = std::chrono::steady_clock::now();
            step();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                             start)
                .count();
        };
        SongGrid *grid = window.lstFiles;
        grid->setRows(1);
        QString folder = QStringLiteral("b:\\iPod_Control\\");
        SongWalk walk([grid](const QString &match) { grid->AddItem(match); },
                      [] { QCoreApplication::processEvents(); });
        search = timed([&] { walk.FindFilesAPI(folder, QStringLiteral("*.mp3")); });
        tags = timed([&] { window.Processing(); });
        sort = timed([&] {
            grid->setCol(0);
            grid->setSort(1);
        });
    }

    std::printf("rows listed:   %d (minimal walk found %d)\n", window.lstFiles->Rows() - 1, found);
    std::printf("minimal walk:  %.1f ms (processor: user %.1f ms, system %.1f ms)\n", minimal.best,
                minimal.userCpu, minimal.systemCpu);
    std::printf("listing:       %.1f ms (processor: user %.1f ms, system %.1f ms)\n", listing.best,
                listing.userCpu, listing.systemCpu);
    std::printf("ratio:         %.2f (goal 1.5 or less)\n", listing.best / minimal.best);
    std::printf("  of which:    search %.1f ms, tag pass %.1f ms, sort %.1f ms\n", search, tags,
                sort);
    std::printf("grid memory:   %.1f MB above the empty program (goal 20 MB or less)\n",
                full - empty);
    return 0;
}
