#pragma once

#include <QString>

#include "core/page_answer.h"

namespace lyrics {

// One path segment: every character outside the unreserved set is percent-encoded from its
// UTF-8 bytes, "/" included, and "." and ".." are encoded too, so that no artist or title can
// change the address's path, query or host.
QString escapeSegment(const QString &text);

// Base address + artist + "/" + title + "/".
QString requestAddress(const QString &base, const QString &artist, const QString &title);

// The page text of the site's answer: the page of a success, or the site's own not-found
// page; any other answer (a server's or a proxy's error page) throws VbError.
QString pageTextOf(const PageAnswer &answer, const QString &artist, const QString &title);

} // namespace lyrics
