// The whole manual fetch of pages just under the size limit, served from a loopback server:
// the request, the page box, the clean-up and the note box, in the real window shown
// offscreen. For each page it prints the first fetch (until the window answers again) and the
// memory it takes above the empty program at its peak, then the best of several runs, each step
// on its own.
//
//     manual_fetch_bench [PAGE...]     (the pages' names as printed; all of them by default)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/resource.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "bench/bench_program.h"
#include "controls/note_box.h"
#include "controls/page_box.h"
#include "core/link_lines.h"
#include "core/page_cleanup.h"
#include "main_window/frm_main.h"
#include "support/http_server.h"
#include "system/network/page_request.h"

namespace {

constexpr int runs = 5;
constexpr std::size_t pageSize = PageRequest::bodyLimit - 1;

// `piece` again and again, the last one cut, up to the page's size.
std::string repeated(const std::string &piece) {
    std::string page;
    page.reserve(pageSize + piece.size());
    while (page.size() < pageSize)
        page += piece;
    page.resize(pageSize);
    return page;
}

// Lyrics lines in mark-up, as a printable page holds them.
std::string markUp(const char *lineEnd) {
    std::string page;
    page.reserve(pageSize + 64);
    for (int line = 0; page.size() < pageSize; ++line)
        page += "<p class=\"verse\">line " + std::to_string(line) + " of the song</p>" + lineEnd;
    page.resize(pageSize, ' ');
    return page;
}

// Characters beyond the first 65,536, four bytes each, every one different.
std::string everyCharacter() {
    QString text;
    for (char32_t c = 0x10000; text.size() < qsizetype(pageSize / 2); ++c)
        text += QString::fromUcs4(&c, 1);
    return text.toStdString().substr(0, pageSize / 4 * 4);
}

struct Page {
    const char *name;
    const char *what;
    std::function<std::string()> make;
    double goalMilliseconds;
    double goalMegabytes;
};

// A page of lyrics, then the pages that are hardest to lay out: the whole page one word, one
// letter a line, nothing but tabs, one paragraph of short words, a million different characters
// (each measured once).
const Page pages[] = {
    {"lyrics", "lines of mark-up", [] { return markUp("\r\n"); }, 1000, 100},
    {"markup-line", "one line of mark-up", [] { return markUp(" "); }, 2000, 300},
    {"word", "one word", [] { return std::string(pageSize, 'x'); }, 2000, 300},
    {"letter-lines", "one letter a line", [] { return repeated("a\n"); }, 2000, 300},
    {"tabs", "tabs", [] { return std::string(pageSize, '\t'); }, 2000, 300},
    {"short-words", "one paragraph of short words",
     [] { return repeated("la di da doo be bop a lula she's my baby "); }, 2000, 300},
    {"characters", "every character from U+10000 on, once", everyCharacter, 2000, 300},
};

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

double processorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval &time) {
        return static_cast<double>(time.tv_sec) * 1000.0 +
               static_cast<double>(time.tv_usec) / 1000.0;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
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

void measure(frmMain &window, const Page &shape) {
    const std::string page = shape.make();
    // The first fetch, then each run of the whole fetch and of the request alone ask once.
    HttpServer server([&page](const std::string &) { return httpAnswer(200, page); }, 2 * runs + 1);
    window.txtURL->setText(server.address(QStringLiteral("/a/print/")));
    window.RTB->setText({});
    QApplication::processEvents();

    // The window answers again once the click's handler has run and the events it left (the
    // note box laid out and painted) are handled.
    const auto fetch = [&] {
        window.cmdGetLyricsManualMode_Click();
        QApplication::processEvents();
    };
    std::printf("%s (%s), %zu bytes\n", shape.name, shape.what, page.size());
    const double empty = residentMegabytes();
    resetPeak();
    const double processorBefore = processorMilliseconds();
    const double first = elapsedMilliseconds(fetch);
    const double processor = processorMilliseconds() - processorBefore;
    const double peak = peakMegabytes() - empty;
    const QString title = window.txtSong->text();
    const bool whole =
        window.RTB->text() == lyrics::openingLinkLine(title) +
                                  pageCleanup::ReplaceTags(QString::fromStdString(page)) +
                                  lyrics::closingLinkLine(title);
    std::printf("  first fetch: %.0f ms (processor %.0f ms), %.0f MB at the peak above the empty "
                "program (goals %.0f ms, %.0f MB)%s\n",
                first, processor, peak, shape.goalMilliseconds, shape.goalMegabytes,
                whole ? "" : "; THE NOTE DOES NOT HOLD THE PAGE");
    std::fflush(stdout);

    const double fastest = best(fetch);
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
    const double typing = best([&] {
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window.RTB, &letter);
        QApplication::processEvents();
    });
    const double held = residentMegabytes() - empty;
    std::printf("  best of %d: %.0f ms; request %.0f ms, page box %.0f ms, clean-up %.0f ms, "
                "note box %.0f ms; a letter typed into the note %.0f ms; held after: %.0f MB\n",
                runs, fastest, request, pageBox, cleanUp, noteBox, typing, held);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    for (const char *proxy :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(proxy); // the page comes from loopback
    const BenchProgram program(argc, argv);
    const QStringList chosen = QApplication::arguments().mid(1);

    frmMain window;
    window.show();
    window.cmdManualMode_Click(); // manual mode: the note box shows
    window.txtArtist->setText(QStringLiteral("Artist"));
    window.txtSong->setText(QStringLiteral("Title"));
    QApplication::processEvents();

    for (const Page &page : pages) {
        if (chosen.isEmpty() || chosen.contains(QLatin1String(page.name)))
            measure(window, page);
    }
    return 0;
}
