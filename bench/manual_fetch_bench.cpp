// The whole manual fetch of a page just under the size limit, served from a loopback server:
// the request, the page box, the clean-up and the note box, in the real window shown
// offscreen. Prints the best of several runs, each step on its own, and the memory the fetch
// takes above the empty program at its peak.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <QApplication>
#include <QLineEdit>

#include "bench/bench_program.h"
#include "controls/note_box.h"
#include "controls/page_box.h"
#include "core/page_cleanup.h"
#include "main_window/frm_main.h"
#include "support/http_server.h"
#include "system/network/page_request.h"

namespace {

constexpr int runs = 5;

// Lyrics lines in mark-up, as a printable page holds them, up to `size` bytes.
std::string pageOf(std::size_t size, bool oneLine) {
    std::string page;
    for (int line = 0; page.size() < size; ++line)
        page += "<p class=\"verse\">line " + std::to_string(line) + " of the song</p>" +
                (oneLine ? " " : "\r\n");
    page.resize(size, ' ');
    return page;
}

double elapsedMilliseconds(const std::function<void()> &step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double best(const std::function<void()> &step) {
    double fastest = 1e18;
    for (int i = 0; i < runs; ++i)
        fastest = std::min(fastest, elapsedMilliseconds(step));
    return fastest;
}

// The most the program has held since the last reset, in megabytes.
double peakMegabytes() {
    long kibibytes = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kibibytes) == 1)
                break;
        }
        std::fclose(status);
    }
    return static_cast<double>(kibibytes) / 1024.0;
}

// Starts counting the peak afresh from what is resident now.
void resetPeak() {
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

void measure(frmMain &window, const char *shape, bool oneLine) {
    const std::string page = pageOf(PageRequest::bodyLimit - 1, oneLine);
    // The peak run, then each run of the whole fetch and of the request alone ask once.
    HttpServer server([&page](const std::string &) { return httpAnswer(200, page); }, 2 * runs + 1);
    window.txtURL->setText(server.address(QStringLiteral("/a/print/")));
    window.RTB->setText({});
    QApplication::processEvents();

    const double empty = residentMegabytes();
    resetPeak();
    window.cmdGetLyricsManualMode_Click();
    QApplication::processEvents(); // the note box lays out and paints its text
    const double peak = peakMegabytes() - empty;
    const bool framed = window.RTB->text().contains(QStringLiteral("line 1 of the song"));

    const double whole = best([&] {
        window.cmdGetLyricsManualMode_Click();
        QApplication::processEvents();
    });
    const QString address = server.address(QStringLiteral("/a/print/Artist/Title/"));
    QString text;
    const double request = best([&] { text = window.Inet1->OpenURL(address).text; });
    const double pageBox = best([&] { window.txtHTMLOutput->setText(text); });
    QString cleaned;
    const double cleanUp = best([&] { cleaned = pageCleanup::ReplaceTags(text); });
    const double noteBox = best([&] {
        window.RTB->setText({});
        window.RTB->setText(cleaned);
        QApplication::processEvents();
    });
    const double held = residentMegabytes() - empty;

    std::printf("%s page of %zu bytes%s\n", shape, page.size(), framed ? "" : " (NOT FRAMED)");
    std::printf("  manual fetch: %.0f ms (goal 1000 ms or less)\n", whole);
    std::printf("    request %.0f ms, page box %.0f ms, clean-up %.0f ms, note box %.0f ms\n",
                request, pageBox, cleanUp, noteBox);
    std::printf("  memory at the peak: %.0f MB above the empty program (goal 100 MB or less); "
                "held after: %.0f MB\n",
                peak, held);
}

} // namespace

int main(int argc, char **argv) {
    for (const char *proxy :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(proxy); // the page comes from loopback
    const BenchProgram program(argc, argv);

    frmMain window;
    window.show();
    window.cmdManualMode_Click(); // manual mode: the note box shows
    window.txtArtist->setText(QStringLiteral("Artist"));
    window.txtSong->setText(QStringLiteral("Title"));
    QApplication::processEvents();

    measure(window, "Lines of mark-up:", false);
    measure(window, "One line of mark-up:", true);
    return 0;
}
