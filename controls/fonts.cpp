/*
 * Builds an Arial font at fractional points, bold and underline as asked.
 */
#include "controls/fonts.h"

QFont arialFont(double points, bool bold, bool underline) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}
