#include "main_window/page_cleanup.h"

#include <QLineEdit>

#include "main_window/frm_main.h"
#include "main_window/lyrics.h"
#include "main_window/note_box.h"
#include "platform/dialogs.h"
#include "platform/skip_steps.h"

namespace pageCleanup {

QString ReplaceTags(const QString &varName) {
    static constexpr QStringView space = u"&nbsp;";
    const QStringView text(varName);
    const qsizetype last = text.size();
    QString result;
    result.reserve(last);
    qsizetype p = 0;
    while (p < last) {
        if (text.mid(p, space.size()) == space) {
            result += u' ';
            p += space.size();
            continue;
        }
        const QChar c = text[p];
        if (c == u'<') {
            while (p < last && text[p] != u'>')
                ++p;
        } else if (c == u'%') {
            ++p;
            while (p < last && text[p] != u'%')
                ++p;
        } else {
            result += c;
        }
        ++p;
    }
    return result;
}

bool isNotFoundPage(const QString &cleaned, const QString &artist, const QString &title) {
    return cleaned.trimmed() ==
           artist + QStringLiteral(" - ") + title + QStringLiteral("Song not found");
}

} // namespace pageCleanup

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
                lyrics::placeNoteBox(RTB, lyrics::manualLayout);
        },
    });
    return cleaned;
}
