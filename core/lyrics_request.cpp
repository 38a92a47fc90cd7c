/*
 * Builds the lyrics site's address from escaped artist and title segments, then sorts the site's
 * answer into page text or a thrown VbError.
 */
#include "core/lyrics_request.h"

#include <QUrl>

#include "core/page_cleanup.h"
#include "core/vb_error.h"

namespace lyrics {

namespace {
constexpr long siteNotFoundStatus = 404;
} // namespace

QString escapeSegment(const QString &text) {
    // libcurl removes "." and ".." segments from a path; encoded, they reach the server.
    if (text == u"." || text == u"..")
        return QStringLiteral("%2E").repeated(text.size());
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString requestAddress(const QString &base, const QString &artist, const QString &title) {
    return base + escapeSegment(artist) + u'/' + escapeSegment(title) + u'/';
}

QString pageTextOf(const PageAnswer &answer, const QString &artist, const QString &title) {
    if (answer.succeeded())
        return answer.text;
    // A 404 still yields text when the cleaned page is the site's own not-found page, so a song
    // without lyrics is not an error.
    if (answer.status == siteNotFoundStatus &&
        pageCleanup::isNotFoundPage(pageCleanup::ReplaceTags(answer.text), artist, title))
        return answer.text;
    // The error carries PageRequestError::NoAnswer and the status, for example "HTTP status 500".
    throw VbError(static_cast<int>(PageRequestError::NoAnswer),
                  QStringLiteral("HTTP status %1").arg(answer.status));
}

} // namespace lyrics
