/*
 * Checks that codePage converts between text and Windows-1252 bytes in both directions. Characters
 * outside the code page become "?", and bytes the code page leaves undefined still decode.
 */
#include <gtest/gtest.h>

#include "core/code_page.h"

TEST(CodePage, Windows1252BothWays) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Beyonc\u00e9"), QByteArray("Beyonc\xe9")},
        {QStringLiteral("\u20ac \u2019"), QByteArray("\x80 \x92")},
        {QStringLiteral("plain"), QByteArray("plain")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(codePage::fromUnicode(c.text), c.bytes);
        EXPECT_EQ(codePage::toUnicode(c.bytes), c.text);
    }
    // The CJK character becomes one "?", and so does the emoji, even though it is a pair of UTF-16
    // units.
    EXPECT_EQ(codePage::fromUnicode(QStringLiteral("a\u65e5b\U0001F600c")), QByteArray("a?b?c"));
    EXPECT_EQ(codePage::toUnicode(QByteArray("\x81\x8d")), QStringLiteral("\u0081\u008d"))
        << "undefined bytes still decode";
}
