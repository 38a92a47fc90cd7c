/*
 * Tests the lyrics fetch in the main window against a local HttpServer whose handler returns each
 * answer. windowFor points the base address at the server, and fillGrid adds song rows and makes
 * the last one current. Each test then clicks an automatic fetch (the current grid row), a manual
 * fetch (the typed boxes) or the mode switch. The tests check the request targets, the raw page in
 * txtHTMLOutput, and the note in RTB framed by opening() and closing(). They also check RTB's
 * geometry, which lyrics controls are shown, and the mode caption. A failed or oversized fetch
 * leaves only the frame and an empty page box, and shows no message.
 */
#include <utility>

#include <QLabel>
#include <QLineEdit>

#include "controls/note_box.h"
#include "controls/page_box.h"
#include "controls/song_grid.h"
#include "core/twips.h"
#include "picture_button/mac_os_button.h"
#include "support/http_server.h"
#include "support/note_links.h"
#include "support/window/main_window_fixture.h"
#include "system/network/page_request.h"

namespace {

// Both boxes end at the same bottom edge (360 + 3135 = 1080 + 2415 = 3495 twips). The automatic
// place starts 720 twips higher and is that much taller.
const QRect automaticPlace = twips::rect(5520, 360, 4095, 3135);
const QRect manualPlace = twips::rect(5520, 1080, 4095, 2415);

} // namespace

class LyricsTest : public MainWindowTest {
protected:
    // The base ends in "/a/print/", so each request target becomes "/a/print/<artist>/<title>/".
    frmMain &windowFor(const HttpServer &server) {
        frmMain &w = window();
        w.txtURL->setText(server.address(u"/a/print/"_qs));
        return w;
    }
    // Song rows below the header; the last one is current, as after a listing.
    void fillGrid(std::initializer_list<std::pair<QString, QString>> songs) {
        SongGrid *grid = window().lstFiles;
        for (const auto &[artist, title] : songs) {
            grid->AddItem(artist);
            grid->setTextMatrix(grid->Rows() - 1, 1, title);
        }
        grid->setRow(grid->Rows() - 1);
    }
    // The controls an automatic fetch or a switch to manual mode shows. All of them are hidden in
    // a new window.
    std::vector<QWidget *> lyricsControls() {
        frmMain &w = window();
        return {w.RTB, w.txtArtist, w.txtSong, w.lblArtist, w.lblSong, w.cmdGetLyricsManualMode};
    }
};

// Row 2 is current, so its artist and title are used. '/' is sent as %2F and é as its UTF-8 bytes
// %C3%A9. Cleaning drops the tags, turns &nbsp; into a space and "<br>" followed by CR LF into one
// line break, and leaves &amp; as written.
TEST_F(LyricsTest, AutomaticFetchFramesTheCurrentSongsCleanedPage) {
    const std::string page = "<html><body><h1>AC/DC - T\xc3\xa9st</h1>\r\n"
                             "Line&nbsp;one<br>\r\nLine two &amp; more\r\n</body></html>";
    HttpServer server([&](const std::string &) { return httpAnswer(200, page); });
    frmMain &w = windowFor(server);
    fillGrid({{u"Coldplay"_qs, u"Yellow"_qs}, {u"AC/DC"_qs, u"Tést"_qs}});
    w.RTB->setText(u"old note"_qs);
    for (QWidget *control : lyricsControls())
        EXPECT_TRUE(control->isHidden());

    w.cmdGetLyrics_Click();

    EXPECT_EQ(server.targets(), std::vector<std::string>{"/a/print/AC%2FDC/T%C3%A9st/"});
    EXPECT_EQ(w.txtArtist->text(), u"AC/DC"_qs);
    EXPECT_EQ(w.txtSong->text(), u"Tést"_qs);
    EXPECT_EQ(w.txtHTMLOutput->text(), QString::fromUtf8(page.c_str()));
    EXPECT_EQ(w.RTB->text(), opening(u"Tést"_qs) +
                                 u"AC/DC - Tést\r\nLine one\r\nLine two &amp; more\r\n"_qs +
                                 closing(u"Tést"_qs));
    EXPECT_EQ(w.RTB->geometry(), automaticPlace);
    for (QWidget *control : lyricsControls())
        EXPECT_FALSE(control->isHidden()) << control->objectName().toStdString();
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Auto"_qs);
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(w.lstFiles->TextMatrix(2, 0), u"AC/DC"_qs) << "the grid is only read";
    EXPECT_EQ(w.RTB->toPlainText().contains(u"<A HREF"_qs), true) << "shown as plain text";
}

// The site's own not-found page raises one notice. It also moves the box to the manual place while
// the caption stays "Auto". The page is still cleaned: dropping the tags joins the heading and the
// paragraph without a break.
TEST_F(LyricsTest, NotFoundAnswerShowsTheNoticeAndStillFramesThePage) {
    HttpServer server([](const std::string &) {
        return httpAnswer(404, "<html><h1>Coldplay - Yellow</h1><p>Song not found</p></html>\r\n");
    });
    frmMain &w = windowFor(server);
    fillGrid({{u"Coldplay"_qs, u"Yellow"_qs}});

    w.cmdGetLyrics_Click();

    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].text,
              u"This song was not found. Please use Manual Mode and try again"_qs);
    EXPECT_EQ(m_dialogs.messages[0].title, u"Quillsong"_qs);
    EXPECT_EQ(m_dialogs.messages[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(w.RTB->geometry(), manualPlace);
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Auto"_qs);
    EXPECT_EQ(w.RTB->text(), opening(u"Yellow"_qs) + u"Coldplay - YellowSong not found\r\n"_qs +
                                 closing(u"Yellow"_qs));
}

TEST_F(LyricsTest, FailedFetchLeavesTheTwoLinksAndEmptiesThePageBox) {
    int served = 0;
    HttpServer server(
        [&served](const std::string &) {
            // The first request gets a page. On the second, served is already 2, so a 500 comes
            // back; the third gets a plain 404.
            if (served++ == 0)
                return httpAnswer(200, "<p>Look at the stars</p>");
            // A server's error page is never framed as lyrics; nor is a 404 that is not the
            // site's not-found answer.
            return served == 2 ? httpAnswer(500, "<h1>Internal Server Error</h1>")
                               : httpAnswer(404, "<h1>Not Found</h1>");
        },
        3);
    frmMain &w = windowFor(server);
    fillGrid({{u"Coldplay"_qs, u"Yellow"_qs}});
    // With no lyrics, the frame is just a play link and a stop link for the title, separated by
    // one blank line.
    const QString emptyNote = opening(u"Yellow"_qs) + closing(u"Yellow"_qs);

    w.cmdGetLyrics_Click();
    EXPECT_EQ(w.txtHTMLOutput->text(), u"<p>Look at the stars</p>"_qs);
    // Each failure must also clear the page the first fetch left in the page box.
    for (int failure = 0; failure < 2; ++failure) {
        w.cmdGetLyrics_Click();
        EXPECT_EQ(w.RTB->text(), emptyNote);
        EXPECT_TRUE(w.txtHTMLOutput->text().isEmpty());
    }
    EXPECT_EQ(emptyNote, u"<A HREF=\"ipod:music?song=Yellow&NowPlaying=true\">Play This "
                         "Song</A>\r\n\r\n<A HREF=\"ipod:music?song=Yellow&NowPlaying=false\">"
                         "Stop This Song</A>"_qs);
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(server.targets().size(), 3u);
}

TEST_F(LyricsTest, RefusedConnectionAndSlowServerFailSilently) {
    HttpServer slow([](const std::string &) {
        HttpResponse response;
        response.stall = true;
        return response;
    });
    frmMain &w = windowFor(slow);
    // A short timeout lets the stalled answer fail quickly. The second fetch goes to a loopback
    // port with nothing listening, so the connection is refused; both must end as the bare frame
    // with no message.
    w.Inet1->setTimeout(std::chrono::milliseconds(300));
    w.txtArtist->setText(u"Coldplay"_qs);
    w.txtSong->setText(u"Yellow"_qs);
    w.cmdGetLyricsManualMode_Click();
    EXPECT_EQ(w.RTB->text(), opening(u"Yellow"_qs) + closing(u"Yellow"_qs));
    EXPECT_EQ(slow.targets().size(), 1u);

    w.txtURL->setText(u"http://127.0.0.1:%1/a/print/"_qs.arg(closedLoopbackPort()));
    w.cmdGetLyricsManualMode_Click();
    EXPECT_EQ(w.RTB->text(), opening(u"Yellow"_qs) + closing(u"Yellow"_qs));
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// With no song rows, the automatic fetch uses the typed boxes and leaves them as they were.
TEST_F(LyricsTest, AutomaticFetchWithoutSongRowsKeepsTheBoxes) {
    HttpServer server([](const std::string &) { return httpAnswer(200, "words"); });
    frmMain &w = windowFor(server);
    w.txtArtist->setText(u"Typed"_qs);
    w.txtSong->setText(u"Title"_qs);

    w.cmdGetLyrics_Click();

    EXPECT_EQ(server.targets(), std::vector<std::string>{"/a/print/Typed/Title/"});
    EXPECT_EQ(w.txtArtist->text(), u"Typed"_qs);
    EXPECT_EQ(w.RTB->text(), opening(u"Title"_qs) + u"words"_qs + closing(u"Title"_qs));
}

// The current cell (row 1, column 1) is emptied, and every other cell stays. The encoding turns
// space into %20, & into %26, " into %22 and í into %C3%AD. The box stays where it was, and no
// lyrics control is shown.
TEST_F(LyricsTest, ManualFetchEmptiesTheCurrentCellAndUsesTheBoxesAsTyped) {
    HttpServer server([](const std::string &) { return httpAnswer(200, "<i>la la</i>"); }, 2);
    frmMain &w = windowFor(server);
    fillGrid({{u"Coldplay"_qs, u"Yellow"_qs}, {u"Muse"_qs, u"Uprising"_qs}});
    w.lstFiles->setRow(1);
    w.lstFiles->setCol(1);
    w.txtArtist->setText(u"Sigur Rós"_qs);
    w.txtSong->setText(u"Hoppípolla & \"Glósóli\""_qs);
    const QRect before = w.RTB->geometry();

    w.cmdGetLyricsManualMode_Click();

    EXPECT_EQ(server.targets()[0], "/a/print/Sigur%20R%C3%B3s/"
                                   "Hopp%C3%ADpolla%20%26%20%22Gl%C3%B3s%C3%B3li%22/");
    EXPECT_EQ(w.lstFiles->TextMatrix(1, 1), QString());
    EXPECT_EQ(w.lstFiles->TextMatrix(1, 0), u"Coldplay"_qs);
    EXPECT_EQ(w.lstFiles->TextMatrix(2, 1), u"Uprising"_qs);
    EXPECT_EQ(w.RTB->text(), opening(u"Hoppípolla & \"Glósóli\""_qs) + u"la la"_qs +
                                 closing(u"Hoppípolla & \"Glósóli\""_qs));
    EXPECT_EQ(w.RTB->geometry(), before);
    for (QWidget *control : lyricsControls())
        EXPECT_TRUE(control->isHidden()) << "a manual fetch shows nothing";

    // Empty boxes still send a request, with two empty segments, and frame the page with an empty
    // title.
    w.txtArtist->clear();
    w.txtSong->clear();
    w.cmdGetLyricsManualMode_Click();
    EXPECT_EQ(server.targets()[1], "/a/print///");
    EXPECT_EQ(w.RTB->text(), opening({}) + u"la la"_qs + closing({}));
}

// Before any listing, row 0 holds only the headings, and a manual fetch must leave them. Dots are
// encoded as %2E, so ".." and "." are not sent as bare dot segments.
TEST_F(LyricsTest, ManualFetchBeforeAListingLeavesTheHeadings) {
    HttpServer server([](const std::string &) { return httpAnswer(200, ""); });
    frmMain &w = windowFor(server);
    w.lstFiles->setTextMatrix(0, 0, u"Artist"_qs);
    w.lstFiles->setTextMatrix(0, 1, u"Title"_qs);
    w.txtArtist->setText(u".."_qs);
    w.txtSong->setText(u"."_qs);

    w.cmdGetLyricsManualMode_Click();

    EXPECT_EQ(w.lstFiles->TextMatrix(0, 0), u"Artist"_qs);
    EXPECT_EQ(w.lstFiles->TextMatrix(0, 1), u"Title"_qs);
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/a/print/%2E%2E/%2E/"});
}

// Switching to Manual moves the box to the manual place, empties it and shows the entry controls.
// Switching back to Auto moves it to the automatic place and keeps its text. The lowercase caption
// "manual" does not count as "Manual": the click switches to Manual as it does from "Auto".
TEST_F(LyricsTest, ModeSwitchMovesTheNoteBoxAndShowsTheEntryControls) {
    frmMain &w = window();
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Auto"_qs);

    w.RTB->setText(u"note"_qs);
    w.cmdManualMode_Click();
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Manual"_qs);
    EXPECT_EQ(w.RTB->geometry(), manualPlace);
    EXPECT_EQ(w.RTB->text(), QString());
    for (QWidget *control : lyricsControls())
        EXPECT_FALSE(control->isHidden()) << control->objectName().toStdString();

    w.RTB->setText(u"kept"_qs);
    w.cmdManualMode_Click();
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Auto"_qs);
    EXPECT_EQ(w.RTB->geometry(), automaticPlace);
    EXPECT_EQ(w.RTB->text(), u"kept"_qs);

    w.cmdManualMode->LetCaption(u"manual"_qs);
    w.cmdManualMode_Click();
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Manual"_qs);
    EXPECT_EQ(w.RTB->geometry(), manualPlace);
}

// An automatic fetch moves the box to the automatic place but leaves the "Manual" caption, so the
// box and the caption no longer agree until the next switch.
TEST_F(LyricsTest, AutomaticFetchInManualModeKeepsTheCaption) {
    HttpServer server([](const std::string &) { return httpAnswer(200, "words"); });
    frmMain &w = windowFor(server);
    fillGrid({{u"Coldplay"_qs, u"Yellow"_qs}});
    w.cmdManualMode_Click();
    ASSERT_EQ(w.cmdManualMode->Caption(), u"Manual"_qs);

    w.cmdGetLyrics_Click();
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Manual"_qs);
    EXPECT_EQ(w.RTB->geometry(), automaticPlace);

    // The next switch goes back to "Auto" without moving the box or touching the note.
    const QString note = w.RTB->text();
    w.cmdManualMode_Click();
    EXPECT_EQ(w.cmdManualMode->Caption(), u"Auto"_qs);
    EXPECT_EQ(w.RTB->geometry(), automaticPlace);
    EXPECT_EQ(w.RTB->text(), note);
}

// The base address a new window starts with, and a 60-second timeout for the page request.
TEST_F(LyricsTest, BaseAddressIsTheSitesPrintablePages) {
    EXPECT_EQ(window().txtURL->text(), u"https://lyrics.orvanta.com/a/print/"_qs);
    EXPECT_EQ(window().Inet1->timeout(), std::chrono::seconds(60));
}

TEST_F(LyricsTest, APageJustUnderTheSizeLimitIsCleanedWhole) {
    std::string page;
    int lines = 0;
    // One byte under the limit. Each line is under 40 bytes, so the loop stops with room left, and
    // resize pads the page to exactly this size with spaces.
    const auto size = static_cast<std::size_t>(PageRequest::bodyLimit - 1);
    while (page.size() + 40 < size) // room for one more line
        page += "<p class=\"verse\">line " + std::to_string(lines++) + "</p>\r\n";
    page.resize(size, ' ');
    HttpServer server([&page](const std::string &) { return httpAnswer(200, page); });
    frmMain &w = windowFor(server);
    fillGrid({{u"Coldplay"_qs, u"Yellow"_qs}});

    w.cmdGetLyrics_Click();

    EXPECT_EQ(w.txtHTMLOutput->text(), QString::fromStdString(page));
    EXPECT_TRUE(w.RTB->text().startsWith(opening(u"Yellow"_qs) + u"line 0\r\nline 1\r\n"_qs));
    // The padding follows the last newline and survives cleaning. For example, if the last '\n'
    // sits 10 bytes before the end, 9 spaces come before the closing frame.
    EXPECT_TRUE(w.RTB->text().endsWith(u"\r\nline %1\r\n"_qs.arg(lines - 1) +
                                       QString(size - page.rfind('\n') - 1, u' ') +
                                       closing(u"Yellow"_qs)));
}

TEST_F(LyricsTest, APageOverTheSizeLimitIsAFailedFetch) {
    HttpResponse endless = httpAnswer(200, {});
    endless.endless = true;
    // Three answers beyond the body limit: one byte over, a compressed body that expands past it,
    // and a body that never ends.
    const std::pair<const char *, HttpResponse> answers[] = {
        {"one byte over", httpAnswer(200, std::string(PageRequest::bodyLimit + 1, 'x'))},
        {"gzip bomb of 1 GiB on one line", gzipBomb(1024)},
        {"endless body", endless},
    };
    frmMain &w = window();
    w.txtArtist->setText(u"Coldplay"_qs);
    w.txtSong->setText(u"Yellow"_qs);
    for (const auto &[name, answer] : answers) {
        // A new server for each answer, so each case's targets count only its own request.
        HttpServer server([&answer](const std::string &) { return answer; });
        w.txtURL->setText(server.address(u"/a/print/"_qs));
        // Pre-filled, so the check below proves the failed fetch empties the page box.
        w.txtHTMLOutput->setText(u"the page before"_qs);

        w.cmdGetLyricsManualMode_Click();

        EXPECT_EQ(w.RTB->text(), opening(u"Yellow"_qs) + closing(u"Yellow"_qs)) << name;
        EXPECT_TRUE(w.txtHTMLOutput->text().isEmpty()) << name;
        EXPECT_EQ(server.targets().size(), 1u) << name;
    }
    EXPECT_TRUE(m_dialogs.messages.empty());
}
