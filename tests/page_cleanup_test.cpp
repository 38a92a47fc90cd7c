/*
 * Tests pageCleanup::ReplaceTags, which strips a fetched page down to its text, and
 * isNotFoundPage, which spots the site's bare not-found answer. It then tests the window's
 * ReplaceTags, which on that answer shows a notice and moves the note box, and otherwise returns
 * only the cleaned text.
 */
#include <QLineEdit>

#include "controls/note_box.h"
#include "core/page_cleanup.h"
#include "core/twips.h"
#include "support/window/main_window_fixture.h"

// A tag runs from < to the first > after it, or to the end when none follows, so "<!-- c > d -->"
// ends early and "a<b" takes the script up to its close. A % drops text up to the next %, or to
// the end, unless a tag already took it. Entities stay as written, except &nbsp;, which becomes a
// space.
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

// Only a whole page that matches artist, " - ", title and "Song not found" exactly, case included,
// counts as not found; whitespace around it is trimmed first.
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

class PageCleanupWindowTest : public MainWindowTest {};

TEST_F(PageCleanupWindowTest, NotFoundAnswerShowsTheNoticeAndTheManualLayout) {
    frmMain &w = window();
    w.txtArtist->setText(u"Coldplay"_qs);
    w.txtSong->setText(u"Yellow"_qs);
    w.RTB->setGeometry(twips::rect(5520, 360, 4095, 3135));
    w.RTB->setText(u"note so far"_qs);

    EXPECT_EQ(w.ReplaceTags(u"<h1>Coldplay - Yellow</h1><p>Song not found</p>\r\n"_qs),
              u"Coldplay - YellowSong not found\r\n"_qs);
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    EXPECT_EQ(m_dialogs.messages[0].text,
              u"This song was not found. Please use Manual Mode and try again"_qs);
    EXPECT_EQ(m_dialogs.messages[0].title, u"Quillsong"_qs);
    EXPECT_EQ(m_dialogs.messages[0].icon, Dialogs::Icon::Information);
    // The box moves down 720 twips, from 360 to 1080, and shrinks by as much, from 3135 to 2415,
    // so its bottom stays at 3495.
    EXPECT_EQ(w.RTB->geometry(), twips::rect(5520, 1080, 4095, 2415));
    EXPECT_EQ(w.RTB->text(), u"note so far"_qs) << "the note itself is the caller's";
}

TEST_F(PageCleanupWindowTest, PageWithLyricsShowsNoNotice) {
    frmMain &w = window();
    w.txtArtist->setText(u"Coldplay"_qs);
    w.txtSong->setText(u"Yellow"_qs);
    w.RTB->setGeometry(twips::rect(5520, 360, 4095, 3135));

    EXPECT_EQ(w.ReplaceTags(u"<p>Look at the stars</p>"_qs), u"Look at the stars"_qs);
    EXPECT_EQ(w.ReplaceTags(QString()), QString());
    EXPECT_TRUE(m_dialogs.messages.empty());
    EXPECT_EQ(w.RTB->geometry(), twips::rect(5520, 360, 4095, 3135));
}
