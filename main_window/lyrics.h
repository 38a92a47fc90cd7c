#pragma once

#include <QString>

struct PageAnswer;
class QWidget;

namespace lyrics {

// The note box's place in each mode, in twips; its left edge and width never change.
struct NoteLayout {
    int top;
    int height;
};
inline constexpr NoteLayout automaticLayout{360, 3135};
inline constexpr NoteLayout manualLayout{1080, 2415};

void placeNoteBox(QWidget *noteBox, NoteLayout layout);

// One path segment: every character outside the unreserved set is percent-encoded from its
// UTF-8 bytes, "/" included, and "." and ".." are encoded too, so that no artist or title can
// change the address's path, query or host.
QString escapeSegment(const QString &text);

// Base address + artist + "/" + title + "/".
QString requestAddress(const QString &base, const QString &artist, const QString &title);

// The two lines that frame the lyrics in the player's Notes link syntax. The title goes in as
// it stands, since the player reads it so.
QString openingLinkLine(const QString &title);
QString closingLinkLine(const QString &title);

// The page text of the site's answer: the page of a success, or the site's own not-found
// page; any other answer (a server's or a proxy's error page) throws VbError.
QString pageTextOf(const PageAnswer &answer, const QString &artist, const QString &title);

// What the mode button does: the caption "Manual" goes back to automatic mode and keeps the
// note; any other caption goes to manual mode and empties it.
struct ModeSwitch {
    QString captionAfter;
    NoteLayout layout;
    bool emptiesNote;
};
ModeSwitch modeSwitch(const QString &caption);

} // namespace lyrics
