#pragma once

#include <QRect>
#include <QString>

namespace lyrics {

// The note box's place in each mode, in twips; its left edge and width never change.
struct NoteLayout {
    int top;
    int height;
};
inline constexpr NoteLayout automaticLayout{360, 3135};
inline constexpr NoteLayout manualLayout{1080, 2415};

// The note box's geometry in pixels in a layout.
QRect noteBoxGeometry(NoteLayout layout);

// What the mode button does: the caption "Manual" goes back to automatic mode and keeps the
// note; any other caption goes to manual mode and empties it.
struct ModeSwitch {
    QString captionAfter;
    NoteLayout layout;
    bool emptiesNote;
};
ModeSwitch modeSwitch(const QString &caption);

} // namespace lyrics
