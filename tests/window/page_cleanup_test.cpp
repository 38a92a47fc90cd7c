/*
 * Drives the main window's tag stripping through the test fixture, which records message boxes
 * rather than showing them. A page that reports a song as not found must raise one information
 * notice and shrink the note box. A page with text, or an empty page, must leave both alone.
 */
#include <QLineEdit>

#include "controls/note_box.h"
#include "core/twips.h"
#include "support/window/main_window_fixture.h"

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
    // The box's top moves from 360 to 1080 twips and its height drops from 3135 to 2415, so its
    // bottom edge stays at 3495.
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
