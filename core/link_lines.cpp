/*
 * Builds the two link lines. The opening one ends with CRLF and the closing one starts with it,
 * which keeps each on its own line beside the lyrics.
 */
#include "core/link_lines.h"

namespace lyrics {

QString openingLinkLine(const QString &title) {
    return QStringLiteral("<A HREF=\"ipod:music?song=") + title +
           QStringLiteral("&NowPlaying=true\">Play This Song</A>\r\n");
}

QString closingLinkLine(const QString &title) {
    return QStringLiteral("\r\n<A HREF=\"ipod:music?song=") + title +
           QStringLiteral("&NowPlaying=false\">Stop This Song</A>");
}

} // namespace lyrics
