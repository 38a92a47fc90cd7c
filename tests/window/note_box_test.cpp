#include <QTest>
#include <gtest/gtest.h>

#include "controls/note_box.h"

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

TEST(NoteBox, TextBuiltByAppendingShowsAsIfSetWhole) {
    // Each step extends the last text; a CR LF split across two steps is still one break.
    const QString steps[] = {QStringLiteral("open\r\n"), QStringLiteral("open\r\npage\r"),
                             QStringLiteral("open\r\npage\r\nline"),
                             QStringLiteral("open\r\npage\r\nline\r\nclose"),
                             QStringLiteral("other")};
    NoteBox box;
    for (const QString &text : steps) {
        box.setText(text);
        EXPECT_EQ(box.text(), text);
        QString whole = text;
        whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        EXPECT_EQ(box.toPlainText(), whole) << text.toStdString();
    }
    EXPECT_FALSE(box.document()->isUndoAvailable()) << "a text set is never undone";
}
