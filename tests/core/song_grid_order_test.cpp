#include <gtest/gtest.h>

#include "core/song_grid_order.h"

using namespace Qt::StringLiterals;

TEST(SongGridOrder, TextsOrderAsACaseInsensitiveCompare) {
    // Letters that fold specially, surrogate pairs, texts that begin like numbers, and
    // characters either side of where a character's encoding grows a byte.
    const QString texts[] = {u"abc"_s,         u"ABD"_s,         u"stra\u00dfe"_s, u"STRASSE"_s,
                             u"\u03a3x"_s,     u"\u03c2x"_s,     u"\u212a"_s,      u"k"_s,
                             u"\U00010400a"_s, u"\U00010428b"_s, u"inf"_s,         u"NaN"_s,
                             u"Infinity"_s,    u"e5"_s,          u"x1"_s,          u""_s,
                             u"\u007fz"_s,     u"\u0080"_s,      u"\u07ff"_s,      u"\u0800a"_s,
                             u"\uff21"_s,      u"\uffe0"_s};
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            EXPECT_EQ(sortsBefore(a, b), QString::compare(a, b, Qt::CaseInsensitive) < 0)
                << a.toStdString() << " | " << b.toStdString();
        }
    }
}
