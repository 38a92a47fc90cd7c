#include <QStringList>
#include <gtest/gtest.h>

#include "core/line_wrap.h"

namespace {

// The text cut at each line start, "|" between the lines; every character is one unit wide,
// but for the combining acute accent (no width) and the smiling face (two units, two UTF-16
// units).
QString wrapped(const QString &text, qreal width) {
    const auto advance = [](char32_t c) { return c == 0x301 ? 0.0 : c == 0x1F600 ? 2.0 : 1.0; };
    std::vector<qsizetype> starts{7, 8, 9}; // what a last pass left
    lineWrap::lineStarts(text, width, 4, advance, starts);
    QStringList lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        lines << text.mid(starts[i], end - starts[i]);
    }
    return lines.join(u'|');
}

} // namespace

TEST(LineWrap, BreaksAtSpacesAndAWordWiderThanTheLineAtItsEdge) {
    const struct {
        QString text;
        qreal width;
        QString lines;
    } cases[] = {
        {QString(), 5, QString()},
        {u"ab cd ef"_qs, 5, u"ab cd |ef"_qs},
        {u"ab cd ef"_qs, 4, u"ab |cd |ef"_qs},
        // A word wider than the line breaks at the edge, on a line of its own.
        {u"abcdefghij"_qs, 4, u"abcd|efgh|ij"_qs},
        {u"ab cdefghij"_qs, 4, u"ab |cdef|ghij"_qs},
        // Line feeds end lines and stay at their end; an empty line is a line.
        {u"a\n\nb\n"_qs, 5, u"a\n|\n|b\n|"_qs},
        {u"abcd\nef"_qs, 4, u"abcd\n|ef"_qs},
        // The first space after a word may reach past the edge; the next one may not.
        {u"abcd efgh"_qs, 4, u"abcd |efgh"_qs},
        {u"ab  cd"_qs, 2, u"ab | |cd"_qs},
        // Tabs reach to the next multiple of 4, counted from the line's start.
        {u"a\tb\tc"_qs, 8, u"a\tb\t|c"_qs},
        {u"a\tb\tc"_qs, 9, u"a\tb\tc"_qs},
        {u"\t\t\t"_qs, 10, u"\t\t|\t"_qs},
        {u"\tx"_qs, 2, u"\t|x"_qs},
        // A no-break space joins its words; other spaces, the ideographic one too, break.
        {u"a b\u00a0cd"_qs, 4, u"a |b\u00a0cd"_qs},
        {u"a b cd"_qs, 4, u"a b |cd"_qs},
        {u"ab\u3000cd"_qs, 3, u"ab\u3000|cd"_qs},
        // A combining mark stays with its letter; a pair of UTF-16 units is one character.
        {u"abce\u0301"_qs, 4, u"abce\u0301"_qs},
        {u"ab\U0001F600c"_qs, 3, u"ab|\U0001F600c"_qs},
        // A first character wider than the line stays on it.
        {u"\U0001F600\U0001F600"_qs, 1, u"\U0001F600|\U0001F600"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wrapped(c.text, c.width), c.lines) << c.text.toStdString() << " in " << c.width;
}

TEST(LineWrap, NoLineHoldsMoreThanTheLongestLine) {
    // Characters with no width never reach the edge.
    const QString marks = u"a"_qs + QString(2 * lineWrap::longestLine + 10, QChar(0x301));
    const QString lines = wrapped(marks, 100);
    const QStringList split = lines.split(u'|');
    ASSERT_EQ(split.size(), 3);
    EXPECT_EQ(split[0].size(), lineWrap::longestLine);
    EXPECT_EQ(split[1].size(), lineWrap::longestLine);
    EXPECT_EQ(split.join(QString()), marks);
}
