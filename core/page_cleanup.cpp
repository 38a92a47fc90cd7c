/*
 * Strips mark-up from fetched page text and compares what remains with the site's not-found
 * wording.
 */
#include "core/page_cleanup.h"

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
            // With no closing ">" or "%", everything to the end is dropped. Otherwise p stops on
            // the closing mark, which the ++p below skips: "a<b>c" gives "ac".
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
    // Artist and title are compared exactly, and "Song not found" follows the title with no space,
    // as the cleaned page reads.
    return cleaned.trimmed() ==
           artist + QStringLiteral(" - ") + title + QStringLiteral("Song not found");
}

} // namespace pageCleanup
