/*
 * Tests that NoteBox reads back exactly the text it was given, shows each break as one plain
 * newline, and writes CR LF for every break made by editing. Each test builds a box and sets its
 * text. ShownBox is used where layout, mouse positions or painting matter. The test then drives
 * the box with QTest key and mouse events and compares text() or toPlainText() with the expected
 * string. The last test also checks the scroll bar range and scans a grabbed image of the
 * viewport.
 */
#include <cmath>
#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/note_box.h"

namespace {

// A box of the main window's note box's size and font, shown.
struct ShownBox {
    NoteBox box;
    // The font is set before the resize and show so that the first layout already uses it.
    // processEvents lets the show and layout finish before a test measures or clicks.
    ShownBox() {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(8.25);
        box.setFont(font);
        box.resize(273, 161);
        box.show();
        QCoreApplication::processEvents();
    }
};

// Sends the key binding of a standard action, so the tests don't hard-code shortcuts that differ
// between platforms.
void keys(NoteBox &box, QKeySequence::StandardKey key) {
    QTest::keySequence(&box, QKeySequence(key));
}

} // namespace

// The loop checks that a lone CR, a lone LF, CR LF and markup all come back from text() unchanged.
// toPlainText on the last of them shows each CR LF as a single newline and the markup as literal
// characters.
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
    // Moving to the end first makes Return add a break after "two". That new break must read back
    // as CR LF, like the one that was set.
    keys(box, QKeySequence::MoveToEndOfDocument);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("three"));
    EXPECT_EQ(box.text(), QStringLiteral("one\r\ntwo\r\nthree"));
}

// Every setText replaces the whole text. toPlainText must then equal that text with CR LF, then
// any lone CR, turned into a newline. For example, "open\r\npage\r" shows "open\npage\n", and the
// next step's "page\r\nline" shows one break, not two.
TEST(NoteBox, TextBuiltByAppendingShowsAsIfSetWhole) {
    // Each step extends the last text; a CR LF split across two steps is still one break.
    const QString steps[] = {QStringLiteral("open\r\n"), QStringLiteral("open\r\npage\r"),
                             QStringLiteral("open\r\npage\r\nline"),
                             QStringLiteral("open\r\npage\r\nline\r\nclose"),
                             QStringLiteral("other\nlast")};
    NoteBox box;
    for (const QString &text : steps) {
        box.setText(text);
        EXPECT_EQ(box.text(), text);
        QString whole = text;
        // CR LF is replaced first so it stays one newline; replacing lone CR first would turn each
        // CR LF into two newlines.
        whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        EXPECT_EQ(box.toPlainText(), whole) << text.toStdString();
    }
    // Only setText calls came before, so undo must leave the last text set in place.
    keys(box, QKeySequence::Undo);
    EXPECT_EQ(box.text(), QStringLiteral("other\nlast")) << "a text set is never undone";
}

TEST(NoteBox, EditsReadBackAsShownWithCrLf) {
    // type and press build steps that a case's edit list runs on the box in order.
    const auto type = [](const QString &text) {
        return [text](NoteBox &box) { QTest::keyClicks(&box, text); };
    };
    const auto press = [](QKeySequence::StandardKey key) {
        return [key](NoteBox &box) { keys(box, key); };
    };
    const auto toEnd = press(QKeySequence::MoveToEndOfDocument);
    const QString words = QStringLiteral("so many words that the box wraps them on many lines");
    // Each case has a label for the trace, the starting text, the edit steps, and the text() the
    // steps must leave.
    const struct {
        const char *what;
        QString text;
        std::vector<std::function<void(NoteBox &)>> edit;
        QString edited;
    } cases[] = {
        {"every break becomes CR LF",
         QStringLiteral("a\rb\nc"),
         {toEnd, type(u"d"_qs)},
         QStringLiteral("a\r\nb\r\ncd")},
        {"a wrapped line stays one line", words, {toEnd, type(u"!"_qs)}, words + u'!'},
        {"a no-break space stays",
         QStringLiteral("no\u00a0break"),
         {toEnd, type(u"s"_qs)},
         QStringLiteral("no\u00a0breaks")},
        {"a tab is typed", QStringLiteral("a"), {toEnd, type(u"\tb"_qs)}, QStringLiteral("a\tb")},
        {"backspace joins two lines",
         QStringLiteral("one\r\ntwo"),
         {press(QKeySequence::MoveToNextLine), press(QKeySequence::MoveToStartOfLine),
          [](NoteBox &box) { QTest::keyClick(&box, Qt::Key_Backspace); }},
         QStringLiteral("onetwo")},
        {"delete takes a character made of two UTF-16 units whole",
         QStringLiteral("\U0001F600x"),
         {press(QKeySequence::Delete)},
         QStringLiteral("x")},
        {"typing replaces a selection",
         QStringLiteral("one\r\ntwo"),
         {press(QKeySequence::SelectEndOfLine), type(u"1"_qs)},
         QStringLiteral("1\r\ntwo")},
        {"undo takes back a run of typing, redo brings it again",
         QStringLiteral("one"),
         {toEnd, type(u" two"_qs), type(u" three"_qs), press(QKeySequence::Undo),
          press(QKeySequence::Undo), press(QKeySequence::Redo)},
         QStringLiteral("one two three")},
        {"a paste's line breaks become CR LF",
         QStringLiteral("ab"),
         {toEnd,
          [](NoteBox &box) {
              // The clipboard mixes CR LF, a lone CR and a lone LF, and each pasted break must
              // read back as CR LF.
              QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3\n"));
              keys(box, QKeySequence::Paste);
          }},
         QStringLiteral("ab1\r\n2\r\n3\r\n")},
        {"cut and paste move a selection",
         QStringLiteral("one two"),
         {press(QKeySequence::SelectNextChar), press(QKeySequence::SelectNextChar),
          press(QKeySequence::SelectNextChar), press(QKeySequence::Cut), toEnd,
          press(QKeySequence::Paste)},
         QStringLiteral(" twoone")},
        {"a click places the cursor",
         QStringLiteral("one\r\ntwo"),
         {[](NoteBox &box) {
              // Clicks inside the second line: y is the 4-pixel top margin, one whole line, then
              // half the next. With a 13-pixel line that is 4 + 13 + 6 + 1 = 24, at x = 1 before
              // the first letter of "two".
              const int lineHeight = QFontMetrics(box.font()).height();
              QTest::mouseClick(box.viewport(), Qt::LeftButton, {},
                                QPoint(1, 4 + lineHeight + lineHeight / 2 + 1));
          },
          type(u"X"_qs)},
         QStringLiteral("one\r\nXtwo")},
        {"a double click just after a word selects it",
         QStringLiteral("one two"),
         {[](NoteBox &box) {
              // x is one pixel past the end of "one", measured from the 4-pixel left margin. A
              // double click there must still select "one", so typing "1" replaces it.
              const int end = 4 + QFontMetrics(box.font()).horizontalAdvance(u"one"_qs);
              QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, QPoint(end + 1, 8));
          },
          type(u"1"_qs)},
         QStringLiteral("1 two")},
    };
    // Each case gets a fresh shown box with the cursor at offset 0, so the cursor moves in its
    // steps always start from the same place.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ShownBox shown;
        shown.box.setText(c.text);
        keys(shown.box, QKeySequence::MoveToStartOfDocument);
        for (const auto &step : c.edit)
            step(shown.box);
        EXPECT_EQ(shown.box.text(), c.edited);
    }
}

// A single 20000-letter word has no break point, so the box has to break it at the viewport's
// edge.
TEST(NoteBox, AWordWiderThanTheBoxBreaksAtItsEdgeAndShows) {
    ShownBox shown;
    NoteBox &box = shown.box;
    const QString word(20000, u'm');
    box.setText(word);
    QCoreApplication::processEvents(); // the scroll bar shows, and the box wraps again
    EXPECT_EQ(box.text(), word);

    // Each line holds as many letters as fit between the margins, four pixels each side.
    QFont unkerned = box.font();
    unkerned.setKerning(false);
    const qreal letter = QFontMetricsF(unkerned).horizontalAdvance(u'm');
    // Letters per row are the viewport width less 8 pixels of margin, divided by one unkerned "m".
    // For example, a 256-pixel viewport and a 7.5-pixel letter give int(248 / 7.5) = 33.
    const int perLine = int((box.viewport()->width() - 8) / letter);
    const QScrollBar *bar = box.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // maximum plus pageStep must equal the rows needed. With 33 letters a row that is ceil(20000 /
    // 33) = 607.
    EXPECT_EQ(bar->maximum() + bar->pageStep(), int(std::ceil(20000.0 / perLine)));

    // Every row shows ink, which reaches to within two letters of the right edge and stops short
    // of it.
    const QImage image = box.viewport()->grab().toImage();
    // right tracks the rightmost dark pixel in the image. bands counts runs of inked rows, a new
    // run starting wherever an inked row follows a blank one.
    int right = -1;
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                inked = true;
                right = std::max(right, x);
            }
        }
        bands += inked && !inBand;
        inBand = inked;
    }
    // There must be at least as many bands as the rows one page shows.
    EXPECT_GE(bands, bar->pageStep());
    // The ink must pass the right margin less two letters, yet stop before the last pixel column.
    EXPECT_GT(right, image.width() - 4 - 2 * letter);
    EXPECT_LT(right, image.width() - 1);
}
