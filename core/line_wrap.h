#pragma once

#include <functional>
#include <vector>

#include <QString>

namespace lineWrap {

constexpr qsizetype longestLine = 1000;

// Where each line starts when `text` is shown in lines at most `width` wide; the first starts
// at 0. A line feed ends a line and stays at its end. Otherwise a line ends before the first
// character that would reach past the width: after the last space or tab before it, so that a
// word moves to the next line whole, or, where the line holds no space before it or the word is
// wider than a line, at that character, so that a word breaks at the line's edge. The first space
// or tab after a word may reach past the edge; a line's first character, and a combining mark,
// always stay on their line. No line holds more than `longestLine` UTF-16 units, so that a
// run of characters with no width (marks, controls) still makes lines that are quick to shape.
//
// `advance` gives a character's width by its code point; a tab reaches to the next multiple of
// `tabDistance` from the line's start. One pass, each character measured once. `starts` is
// emptied and filled; a text of megabytes can have millions of lines, so the memory it holds
// from the last pass serves again.
void lineStarts(const QString &text, qreal width, qreal tabDistance,
                const std::function<qreal(char32_t)> &advance, std::vector<qsizetype> &starts);

} // namespace lineWrap
