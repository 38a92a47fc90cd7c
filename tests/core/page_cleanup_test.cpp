/*
 * Checks ReplaceTags, which strips markup from a lyrics page, and isNotFoundPage, which tells the
 * site's not-found answer apart from real lyrics.
 */
#include <gtest/gtest.h>

#include "core/page_cleanup.h"

// A "<" drops text through the next ">", a "%" drops text through the next "%", and either one
// left open drops the rest. A "%" inside a tag goes with the tag, and a comment ends at its first
// ">". Only "&nbsp;" is decoded, to a space; other entities stay as written.
TEST(PageCleanup, DropsTagsAndPercentSpansAndCopiesTheRest) {
    const struct {
        QString page;
        QString text;
    } cases[] = {
        {QString(), QString()},
        {u"<b>word</b>"_qs, u"word"_qs},
        {u"<p>one</p>\r\n<p>two</p>\r\n"_qs, u"one\r\ntwo\r\n"_qs},
        {u"Tom &amp; Jerry &#39;s"_qs, u"Tom &amp; Jerry &#39;s"_qs},
        {u"before<never closed"_qs, u"before"_qs},
        {u"a%drop%b%rest"_qs, u"ab"_qs},
        {u"100% sure"_qs, u"100"_qs},
        {u"<a href=\"%x\">link</a> after"_qs, u"link after"_qs},
        {u"%<b>%shown"_qs, u"shown"_qs},
        {u"3 > 2 >"_qs, u"3 > 2 >"_qs},
        {u"<!-- c > d -->text<script>if (a<b) x();</script>"_qs, u" d -->textif (a"_qs},
        // "&nbsp;" keeps the words apart; a final space is an ordinary character.
        {u"one&nbsp;two&nbsp;&nbsp;three"_qs, u"one two  three"_qs},
        {u"end&nbsp;"_qs, u"end "_qs},
        {u"&nbsp"_qs, u"&nbsp"_qs},
        {u"<b&nbsp;>x"_qs, u"x"_qs},
        {u"trailing space "_qs, u"trailing space "_qs},
        {u"Beyoncé – Déjà vu 🎵"_qs, u"Beyoncé – Déjà vu 🎵"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pageCleanup::ReplaceTags(c.page), c.text) << c.page.toStdString();
}

// The cleaned page must be exactly "artist - title" followed by "Song not found", letter case
// included, with only surrounding white space allowed; any further text means the page holds
// lyrics.
TEST(PageCleanup, NotFoundPageIsTheSitesAnswerAlone) {
    const QString artist = u"Coldplay"_qs;
    const QString title = u"Yellow"_qs;
    EXPECT_TRUE(pageCleanup::isNotFoundPage(u"Coldplay - YellowSong not found"_qs, artist, title));
    EXPECT_TRUE(pageCleanup::isNotFoundPage(u"\r\n  Coldplay - YellowSong not found\r\n"_qs, artist,
                                            title));
    EXPECT_FALSE(pageCleanup::isNotFoundPage(
        u"Coldplay - YellowSong not found\r\nLook at the stars"_qs, artist, title));
    EXPECT_FALSE(pageCleanup::isNotFoundPage(u"coldplay - yellowSong not found"_qs, artist, title));
    EXPECT_FALSE(pageCleanup::isNotFoundPage(u"Coldplay - ClocksSong not found"_qs, artist, title));
    EXPECT_FALSE(pageCleanup::isNotFoundPage(QString(), artist, title));
}
