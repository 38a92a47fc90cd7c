#pragma once

#include <array>
#include <vector>

#include <QString>

// The grid's generic ascending order: every cell that reads as a number comes before every
// text; numbers by value, texts without regard to letter case; equal keys keep their order.
bool readsAsNumber(const QString &cell, double *value = nullptr);
bool sortsBefore(const QString &a, const QString &b);

using GridRow = std::array<QString, 2>;
void sortRows(std::vector<GridRow> &rows, std::size_t first, int keyColumn);
