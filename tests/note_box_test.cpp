/*
 * Checks that NoteBox hands back exactly the text set, line endings and markup included. It shows
 * markup literally, with plain newlines in toPlainText. It also checks that typing Return inserts
 * a CRLF into text().
 */
#include <QTest>
#include <gtest/gtest.h>

#include "main_window/note_box.h"

TEST(NoteBox, TextReadsBackAsSetAndEditsUseCrLf) {
    NoteBox box;
    const QString texts[] = {QString(), QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\rc"),
                             QStringLiteral("<b>not bold</b>\r\n\r\n")};
    for (const QString &text : texts) {
        box.setText(text);
        EXPECT_EQ(box.text(), text);
    }
    EXPECT_EQ(box.toPlainText(), QStringLiteral("<b>not bold</b>\n\n")) << "shown as plain text";

    box.setText(QStringLiteral("one\r\ntwo"));
    box.show();
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("three"));
    EXPECT_EQ(box.text(), QStringLiteral("one\r\ntwo\r\nthree"));
}
