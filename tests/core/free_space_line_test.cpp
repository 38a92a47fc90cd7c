/*
 * Checks that freeSpaceLine writes a byte count as whole digits, grouped in threes with the
 * current locale's group separator, followed by " Bytes left on iPod".
 */
#include <gtest/gtest.h>

#include "core/free_space_line.h"
#include "support/pinned_locale.h"

TEST(FreeSpaceLine, GroupsByThreesWithTheLocalesSeparator) {
    struct Case {
        QLocale locale;
        double bytes;
        QString line;
    };
    // The sixteen-digit case shows that counts well past 32-bit range keep every digit; 1000.4
    // shows that no fraction is written.
    const Case cases[] = {
        {QLocale::c(), 0, QStringLiteral("0 Bytes left on iPod")},
        {QLocale::c(), 999, QStringLiteral("999 Bytes left on iPod")},
        {QLocale::c(), 1048576, QStringLiteral("1,048,576 Bytes left on iPod")},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1234567890123456.0,
         QStringLiteral("1,234,567,890,123,456 Bytes left on iPod")},
        {QLocale(QLocale::German, QLocale::Germany), 1048576,
         QStringLiteral("1.048.576 Bytes left on iPod")},
        // Indian grouping would give 10,48,576: the format always groups by threes.
        {QLocale(QLocale::English, QLocale::India), 1048576,
         QStringLiteral("1,048,576 Bytes left on iPod")},
        {QLocale::c(), 1000.4, QStringLiteral("1,000 Bytes left on iPod")},
    };
    for (const Case &c : cases) {
        // freeSpaceLine takes no locale argument, so each case's locale is pinned for that
        // iteration alone.
        PinnedLocale pinned(c.locale);
        EXPECT_EQ(freeSpaceLine(c.bytes), c.line) << c.locale.name().toStdString();
    }
}
