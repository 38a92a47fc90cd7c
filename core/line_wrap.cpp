#include "core/line_wrap.h"

#include <cmath>

namespace {

// A space a line may break after: a tab, and every space but the no-break ones.
bool breaksAfter(char32_t c) {
    return c == u' ' || c == u'\t' ||
           (QChar::category(c) == QChar::Separator_Space &&
            QChar::decompositionTag(c) != QChar::NoBreak);
}

bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

} // namespace

namespace lineWrap {

void lineStarts(const QString &text, qreal width, qreal tabDistance,
                const std::function<qreal(char32_t)> &advance, std::vector<qsizetype> &starts) {
    // A line a character at most: never copied as it grows.
    starts.reserve(text.size() + 1);
    starts.assign(1, 0);
    qreal x = 0;            // the width of the line so far
    qsizetype breakAt = 0;  // where the line may end: after its last space, else its start
    qreal xAtBreak = 0;     // the line's width up to there
    bool afterWord = false; // the character before is neither a space nor a line feed
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype next = i + (pair ? 2 : 1);
        if (c == u'\n') {
            starts.push_back(next);
            x = xAtBreak = 0;
            breakAt = next;
            afterWord = false;
            i = next;
            continue;
        }
        const bool space = breaksAfter(c);
        const qreal fixed = c == u'\t' ? 0 : advance(c);
        const auto widthAt = [&](qreal lineX) {
            return c == u'\t' ? tabDistance * (std::floor(lineX / tabDistance) + 1) - lineX : fixed;
        };
        if (i - starts.back() >= longestLine) {
            starts.push_back(i);
            x = 0;
        }
        const bool mayBreak = !(space && afterWord) && !isMark(c);
        if (mayBreak && i > starts.back() && x + widthAt(x) > width) {
            if (breakAt > starts.back()) { // the word moves to the next line...
                starts.push_back(breakAt);
                x -= xAtBreak;
            }
            if (i > starts.back() && x + widthAt(x) > width) { // ...and breaks if wider than one
                starts.push_back(i);
                x = 0;
            }
        }
        x += widthAt(x);
        if (space) {
            breakAt = next;
            xAtBreak = x;
        }
        afterWord = !space;
        i = next;
    }
}

} // namespace lineWrap
