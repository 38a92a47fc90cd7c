#pragma once

#include <QString>

namespace lyrics {

// The two lines that frame the lyrics in the player's Notes link syntax. The title goes in as
// it stands, since the player reads it so.
QString openingLinkLine(const QString &title);
QString closingLinkLine(const QString &title);

} // namespace lyrics
