/*
 * Builds the free-space text by grouping the rounded magnitude's digits by hand and then putting
 * the sign back in front.
 */
#include "core/free_space_line.h"

#include <cmath>

#include <QLocale>

QString freeSpaceLine(double freeBytes) {
    const QString digits = QString::number(std::fabs(std::round(freeBytes)), 'f', 0);
    const QString separator = QLocale().groupSeparator();
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before index i when the digits from i onward are a multiple of three:
        // seven digits get one before indexes 1 and 4, as in 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    if (std::round(freeBytes) < 0)
        grouped.prepend(u'-');
    return grouped + QStringLiteral(" Bytes left on iPod");
}
