/*
 * Picks the next mode by scanning a small table of captions in order, and places the note box at a
 * fixed left edge and width in twips.
 */
#include "core/lyrics_mode.h"

#include "core/twips.h"

namespace lyrics {

namespace {

constexpr int noteLeft = 5520;
constexpr int noteWidth = 4095;

struct ModeRow {
    const char *captionBefore; // nullptr: any other caption
    const char *captionAfter;
    NoteLayout layout;
    bool emptiesNote;
};

// The null row matches any caption, so it must stay last; placed first, it would catch "Manual"
// too.
constexpr ModeRow modeRows[] = {
    {"Manual", "Auto", automaticLayout, false},
    {nullptr, "Manual", manualLayout, true},
};

} // namespace

QRect noteBoxGeometry(NoteLayout layout) {
    return twips::rect(noteLeft, layout.top, noteWidth, layout.height);
}

ModeSwitch modeSwitch(const QString &caption) {
    for (const ModeRow &row : modeRows) {
        if (!row.captionBefore || caption == QLatin1String(row.captionBefore))
            return {QString::fromLatin1(row.captionAfter), row.layout, row.emptiesNote};
    }
    return {}; // not reached: the last row takes every caption
}

} // namespace lyrics
