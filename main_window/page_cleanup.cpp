/*
 * Cleans fetched page text. When the result is the site's not-found page for the boxed artist and
 * title, it tells the user and moves the note box to the manual layout.
 */
#include <QLineEdit>

#include "controls/dialogs.h"
#include "controls/note_box.h"
#include "core/lyrics_mode.h"
#include "core/page_cleanup.h"
#include "core/skip_steps.h"
#include "main_window/frm_main.h"

QString frmMain::ReplaceTags(const QString &varName) {
    QString cleaned;
    bool notFound = false;
    skipFailingSteps({
        [&] { cleaned = pageCleanup::ReplaceTags(varName); },
        [&] {
            notFound = pageCleanup::isNotFoundPage(cleaned, txtArtist->text(), txtSong->text());
        },
        [&] {
            if (notFound)
                dialogs().messageBox(
                    QStringLiteral("This song was not found. Please use Manual Mode and try again"),
                    QStringLiteral("Quillsong"), Dialogs::Icon::Information);
        },
        [&] {
            if (notFound)
                RTB->setGeometry(lyrics::noteBoxGeometry(lyrics::manualLayout));
        },
    });
    // The cleaned text is returned either way; it is empty if cleaning failed.
    return cleaned;
}
