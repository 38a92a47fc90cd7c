#include "main_window/song_grid_order.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A number in the C locale begins with a digit, a sign, a point, "inf" or "nan"; any other
// letter rules it out without parsing, which spares most song cells the parse.
bool beginsWithOtherLetter(const QString &cell) {
    for (const QChar c : cell) {
        if (c.isSpace())
            continue;
        const char16_t lower = c.unicode() < 0x80 ? c.toLower().unicode() : 0;
        return lower >= u'a' && lower <= u'z' && lower != u'i' && lower != u'n';
    }
    return false;
}

} // namespace

bool readsAsNumber(const QString &cell, double *value) {
    if (beginsWithOtherLetter(cell))
        return false;
    const QString trimmed = cell.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    if (value)
        *value = number;
    return true;
}

namespace {

// The text folded once as a case-insensitive QString::compare folds it at every comparison:
// unit by unit, a surrogate pair as its whole character.
std::u32string caseFolded(const QString &text) {
    std::u32string folded;
    folded.reserve(static_cast<std::size_t>(text.size()));
    char16_t previous = 0;
    for (const QChar c : text) {
        char32_t unit = c.unicode();
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(previous))
            unit = QChar::surrogateToUcs4(previous, c.unicode());
        previous = c.unicode();
        folded.push_back(QChar::toCaseFolded(unit));
    }
    return folded;
}

struct SortKey {
    bool isNumber;
    double number;
    std::u32string folded; // texts only
};

SortKey keyOf(const QString &cell) {
    SortKey key{false, 0.0, {}};
    key.isNumber = readsAsNumber(cell, &key.number);
    if (!key.isNumber)
        key.folded = caseFolded(cell);
    return key;
}

bool keyBefore(const SortKey &a, const SortKey &b) {
    if (a.isNumber != b.isNumber)
        return a.isNumber;
    if (a.isNumber)
        return a.number < b.number;
    return a.folded < b.folded;
}

} // namespace

bool sortsBefore(const QString &a, const QString &b) {
    return keyBefore(keyOf(a), keyOf(b));
}

void sortRows(std::vector<GridRow> &rows, std::size_t first, int keyColumn) {
    if (first >= rows.size())
        return;
    // Each key is made once per row, not once per comparison.
    std::vector<SortKey> keys;
    keys.reserve(rows.size() - first);
    for (std::size_t i = first; i < rows.size(); ++i)
        keys.push_back(keyOf(rows[i][keyColumn]));
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keyBefore(keys[a], keys[b]); });
    std::vector<GridRow> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(rows[first + i]));
    std::move(sorted.begin(), sorted.end(), rows.begin() + static_cast<std::ptrdiff_t>(first));
}
