/*
 * Checks that StripNulls cuts a string at its first NUL, both in what it returns and in the
 * argument it is given.
 */
#include <gtest/gtest.h>

#include "core/search_folder.h"

TEST(SongSearch, StripNullsCutsAtTheFirstNul) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("def"), QStringLiteral("abc")},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QString(QChar(u'\0')) + QStringLiteral("abc"), QString()},
        {QString(), QString()},
    };
    // Each case is taken by copy, since StripNulls changes its argument and the array is const.
    for (Case c : cases) {
        EXPECT_EQ(StripNulls(c.in), c.out);
        EXPECT_EQ(c.in, c.out) << "the argument is cut as well";
    }
}
