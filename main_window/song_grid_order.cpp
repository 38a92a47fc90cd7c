#include "main_window/song_grid_order.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

bool readsAsNumber(const QString &cell, double *value) {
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

struct SortKey {
    bool isNumber;
    double number;
    const QString *text;
};

SortKey keyOf(const QString &cell) {
    SortKey key{false, 0.0, &cell};
    key.isNumber = readsAsNumber(cell, &key.number);
    return key;
}

bool keyBefore(const SortKey &a, const SortKey &b) {
    if (a.isNumber != b.isNumber)
        return a.isNumber;
    if (a.isNumber)
        return a.number < b.number;
    return QString::compare(*a.text, *b.text, Qt::CaseInsensitive) < 0;
}

} // namespace

bool sortsBefore(const QString &a, const QString &b) {
    return keyBefore(keyOf(a), keyOf(b));
}

void sortRows(std::vector<GridRow> &rows, std::size_t first, int keyColumn) {
    if (first >= rows.size())
        return;
    std::vector<std::pair<SortKey, std::size_t>> keys;
    keys.reserve(rows.size() - first);
    for (std::size_t i = first; i < rows.size(); ++i)
        keys.emplace_back(keyOf(rows[i][keyColumn]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return keyBefore(a.first, b.first); });
    std::vector<GridRow> sorted;
    sorted.reserve(keys.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(rows[key.second]));
    std::move(sorted.begin(), sorted.end(), rows.begin() + static_cast<std::ptrdiff_t>(first));
}
