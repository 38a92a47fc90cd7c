#include "main_window/lyrics.h"

#include <QLabel>
#include <QLineEdit>
#include <QUrl>

#include "main_window/frm_main.h"
#include "main_window/note_box.h"
#include "main_window/page_box.h"
#include "main_window/page_cleanup.h"
#include "main_window/song_grid.h"
#include "picture_button/mac_os_button.h"
#include "platform/page_request.h"
#include "platform/skip_steps.h"
#include "platform/twips.h"
#include "platform/vb_error.h"

namespace lyrics {

namespace {

constexpr int noteLeft = 5520;
constexpr int noteWidth = 4095;
constexpr long siteNotFoundStatus = 404;

struct ModeRow {
    const char *captionBefore; // nullptr: any other caption
    const char *captionAfter;
    NoteLayout layout;
    bool emptiesNote;
};

constexpr ModeRow modeRows[] = {
    {"Manual", "Auto", automaticLayout, false},
    {nullptr, "Manual", manualLayout, true},
};

} // namespace

void placeNoteBox(QWidget *noteBox, NoteLayout layout) {
    noteBox->setGeometry(twips::rect(noteLeft, layout.top, noteWidth, layout.height));
}

QString escapeSegment(const QString &text) {
    // libcurl removes "." and ".." segments from a path; encoded, they reach the server.
    if (text == u"." || text == u"..")
        return QStringLiteral("%2E").repeated(text.size());
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString requestAddress(const QString &base, const QString &artist, const QString &title) {
    return base + escapeSegment(artist) + u'/' + escapeSegment(title) + u'/';
}

QString openingLinkLine(const QString &title) {
    return QStringLiteral("<A HREF=\"ipod:music?song=") + title +
           QStringLiteral("&NowPlaying=true\">Play This Song</A>\r\n");
}

QString closingLinkLine(const QString &title) {
    return QStringLiteral("\r\n<A HREF=\"ipod:music?song=") + title +
           QStringLiteral("&NowPlaying=false\">Stop This Song</A>");
}

QString pageTextOf(const PageAnswer &answer, const QString &artist, const QString &title) {
    if (answer.succeeded())
        return answer.text;
    if (answer.status == siteNotFoundStatus &&
        pageCleanup::isNotFoundPage(pageCleanup::ReplaceTags(answer.text), artist, title))
        return answer.text;
    throw VbError(static_cast<int>(PageRequestError::NoAnswer),
                  QStringLiteral("HTTP status %1").arg(answer.status));
}

ModeSwitch modeSwitch(const QString &caption) {
    for (const ModeRow &row : modeRows) {
        if (!row.captionBefore || caption == QLatin1String(row.captionBefore))
            return {QString::fromLatin1(row.captionAfter), row.layout, row.emptiesNote};
    }
    return {}; // not reached: the last row takes every caption
}

} // namespace lyrics

namespace {

void showLyricsControls(frmMain &form) {
    for (QWidget *control :
         std::initializer_list<QWidget *>{form.RTB, form.txtArtist, form.txtSong, form.lblArtist,
                                          form.lblSong, form.cmdGetLyricsManualMode})
        control->show();
}

void appendToNote(frmMain &form, const QString &text) {
    form.RTB->setText(form.RTB->text() + text);
}

// From the opening link line on, both fetches run the same steps.
void fetchAndFrame(frmMain &form) {
    QString pageText;
    skipFailingSteps({
        [&] { appendToNote(form, lyrics::openingLinkLine(form.txtSong->text())); },
        [&] {
            const QString artist = form.txtArtist->text();
            const QString title = form.txtSong->text();
            const PageAnswer answer =
                form.Inet1->OpenURL(lyrics::requestAddress(form.txtURL->text(), artist, title));
            pageText = lyrics::pageTextOf(answer, artist, title);
        },
        [&] { form.txtHTMLOutput->setText(pageText); },
        [&] { form.ShowPageText(); },
        [&] { appendToNote(form, lyrics::closingLinkLine(form.txtSong->text())); },
    });
}

} // namespace

void frmMain::cmdGetLyrics_Click() {
    skipFailingSteps({
        [&] { RTB->setText({}); },
        [&] { showLyricsControls(*this); },
        [&] { lyrics::placeNoteBox(RTB, lyrics::automaticLayout); },
        // While the grid holds only its header row there is no current row, and the boxes
        // keep their text.
        [&] { txtArtist->setText(lstFiles->TextMatrix(lstFiles->Row(), 0)); },
        [&] { txtSong->setText(lstFiles->TextMatrix(lstFiles->Row(), 1)); },
    });
    fetchAndFrame(*this);
}

void frmMain::cmdGetLyricsManualMode_Click() {
    skipFailingSteps({
        // Only a song's cell: while the grid holds its header row alone there is no current
        // row, and the headings stay.
        [&] { lstFiles->setTextMatrix(lstFiles->Row(), lstFiles->Col(), {}); },
        [&] { RTB->setText({}); },
    });
    fetchAndFrame(*this);
}

void frmMain::cmdManualMode_Click() {
    lyrics::ModeSwitch next{QStringLiteral("Manual"), lyrics::manualLayout, true};
    skipFailingSteps({
        [&] { showLyricsControls(*this); },
        [&] { next = lyrics::modeSwitch(cmdManualMode->Caption()); },
        [&] { cmdManualMode->LetCaption(next.captionAfter); },
        [&] { lyrics::placeNoteBox(RTB, next.layout); },
        [&] {
            if (next.emptiesNote)
                RTB->setText({});
        },
    });
}

void frmMain::ShowPageText() {
    QString note;
    QString cleaned;
    skipFailingSteps({
        [&] { note = RTB->text(); },
        [&] { cleaned = ReplaceTags(txtHTMLOutput->text()); },
        [&] { RTB->setText(note + cleaned); },
    });
}
