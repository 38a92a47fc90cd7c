#pragma once

#include "core/link_lines.h"

// The two link lines that frame a fetched note.
inline QString opening(const QString &title) {
    return lyrics::openingLinkLine(title);
}
inline QString closing(const QString &title) {
    return lyrics::closingLinkLine(title);
}
