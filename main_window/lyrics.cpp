/*
 * Fills the note box with lyrics. Automatic mode takes artist and title from the grid's current
 * row, while manual mode clears the current cell and the note and uses the typed boxes. Both then
 * run fetchAndFrame: an opening link line, the page request, the raw page into the hidden page
 * box, the cleaned text appended, and a closing link line. Each lambda is a separate step, so one
 * that fails does not stop the later ones.
 */
#include <QLabel>
#include <QLineEdit>

#include "controls/note_box.h"
#include "controls/page_box.h"
#include "controls/song_grid.h"
#include "core/link_lines.h"
#include "core/lyrics_mode.h"
#include "core/lyrics_request.h"
#include "core/skip_steps.h"
#include "main_window/frm_main.h"
#include "picture_button/mac_os_button.h"
#include "system/network/page_request.h"

namespace {

void showLyricsControls(frmMain &form) {
    for (QWidget *control :
         std::initializer_list<QWidget *>{form.RTB, form.txtArtist, form.txtSong, form.lblArtist,
                                          form.lblSong, form.cmdGetLyricsManualMode})
        control->show();
}

void appendToNote(frmMain &form, const QString &text) {
    // The whole note is read and set again, which also resets the note box's edited state.
    form.RTB->setText(form.RTB->text() + text);
}

// From the opening link line on, both fetches run the same steps.
void fetchAndFrame(frmMain &form) {
    // If the request step fails this stays empty, so the page box is emptied and nothing is
    // appended.
    QString pageText;
    skipFailingSteps({
        [&] { appendToNote(form, lyrics::openingLinkLine(form.txtSong->text())); },
        [&] {
            // Read once, so the address and the not-found check use the same artist and title.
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
        [&] { RTB->setGeometry(lyrics::noteBoxGeometry(lyrics::automaticLayout)); },
        // While the grid holds only its header row there is no current row, and the boxes
        // keep their text.
        [&] { txtArtist->setText(lstFiles->TextMatrix(lstFiles->Row(), 0)); },
        [&] { txtSong->setText(lstFiles->TextMatrix(lstFiles->Row(), 1)); },
    });
    // Runs after the boxes are filled, so the request uses the selected row's artist and title.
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
    // These defaults stand if modeSwitch fails: manual layout, caption "Manual", and the note
    // emptied.
    lyrics::ModeSwitch next{QStringLiteral("Manual"), lyrics::manualLayout, true};
    skipFailingSteps({
        [&] { showLyricsControls(*this); },
        [&] { next = lyrics::modeSwitch(cmdManualMode->Caption()); },
        [&] { cmdManualMode->LetCaption(next.captionAfter); },
        [&] { RTB->setGeometry(lyrics::noteBoxGeometry(next.layout)); },
        [&] {
            if (next.emptiesNote)
                RTB->setText({});
        },
    });
}

void frmMain::ShowPageText() {
    // If either read fails, that part stays empty and the note box gets only the other part.
    QString note;
    QString cleaned;
    skipFailingSteps({
        [&] { note = RTB->text(); },
        [&] { cleaned = ReplaceTags(txtHTMLOutput->text()); },
        [&] { RTB->setText(note + cleaned); },
    });
}
