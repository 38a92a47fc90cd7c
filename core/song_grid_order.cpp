#include "core/song_grid_order.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <QLocale>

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
void appendCaseFolded(const QString &text, std::u32string &folded) {
    char16_t previous = 0;
    for (const QChar c : text) {
        char32_t unit = c.unicode();
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(previous))
            unit = QChar::surrogateToUcs4(previous, c.unicode());
        previous = c.unicode();
        // ASCII folds to its lower case; only the rest needs Unicode's table.
        if (unit < 0x80)
            folded.push_back(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
        else
            folded.push_back(QChar::toCaseFolded(unit));
    }
}

struct SortKey {
    bool isNumber = false;
    double number = 0.0;
    std::u32string_view folded; // texts only
    std::size_t row = 0;
};

bool keyBefore(const SortKey &a, const SortKey &b) {
    if (a.isNumber != b.isNumber)
        return a.isNumber;
    if (a.isNumber)
        return a.number < b.number;
    return a.folded < b.folded;
}

// The keys of a column, made once per row rather than once per comparison; the folded texts
// lie end to end in `pool`, which must outlive the keys.
std::vector<SortKey> keysOf(const std::vector<const QString *> &cells, std::u32string &pool) {
    std::vector<SortKey> keys(cells.size());
    std::vector<std::size_t> starts(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        keys[i].row = i;
        keys[i].isNumber = readsAsNumber(*cells[i], &keys[i].number);
        starts[i] = pool.size();
        if (!keys[i].isNumber)
            appendCaseFolded(*cells[i], pool);
    }
    const std::u32string_view all = pool; // the pool is complete: its views stay valid
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t end = i + 1 < keys.size() ? starts[i + 1] : pool.size();
        keys[i].folded = all.substr(starts[i], end - starts[i]);
    }
    return keys;
}

} // namespace

bool sortsBefore(const QString &a, const QString &b) {
    std::u32string pool;
    const auto keys = keysOf({&a, &b}, pool);
    return keyBefore(keys[0], keys[1]);
}

void sortRows(std::vector<GridRow> &rows, std::size_t first, int keyColumn) {
    if (first >= rows.size())
        return;
    std::vector<const QString *> cells;
    cells.reserve(rows.size() - first);
    for (std::size_t i = first; i < rows.size(); ++i)
        cells.push_back(&rows[i][keyColumn]);
    std::u32string pool;
    std::vector<SortKey> keys = keysOf(cells, pool);
    std::stable_sort(keys.begin(), keys.end(), keyBefore);
    std::vector<GridRow> sorted;
    sorted.reserve(keys.size());
    for (const SortKey &key : keys)
        sorted.push_back(std::move(rows[first + key.row]));
    std::move(sorted.begin(), sorted.end(), rows.begin() + static_cast<std::ptrdiff_t>(first));
}
