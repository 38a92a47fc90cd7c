/*
 * A plain-text editing box that wraps its text to the viewport's width and scrolls by whole lines.
 * The text is kept in m_shown with every break made one line feed. m_lineStarts holds where each
 * shown line begins and is rebuilt by rewrap after each edit, resize or font change; the scroll
 * bar's value is the first line shown. Cursor and anchor are offsets into m_shown. Moves go
 * through cursorAfter and moveCursor, and edits go through replaceSelection and apply, which feed
 * the undo and redo stacks.
 */
#include "controls/note_box.h"

#include <algorithm>
#include <cmath>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "core/line_wrap.h"

namespace {

constexpr qreal margin = 4;       // between the frame and the text, as in Qt's text boxes
constexpr qreal tabDistance = 80; // as in Qt's text boxes
constexpr int newCharactersMeasured = 10000; // in one pass, see NoteBox::advance

// Every line break as one line feed: CR LF, CR alone and the separators a text layout breaks at.
QString withLineFeeds(QString text) {
    // CR LF goes first, so its CR is not made a second break: "a\r\nb" becomes "a\nb", not
    // "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : text) {
        if (c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
    }
    return text;
}

} // namespace

// Kerning off, so one width per character, as advance keeps them, matches what a shaped line
// draws.
NoteBox::NoteBox(QWidget *parent) : QAbstractScrollArea(parent), m_font(font()) {
    m_font.setKerning(false);
    // Lines wrap to the viewport's width, so nothing is ever wider than it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
}

QString NoteBox::text() const {
    // Until the first edit, the text comes back exactly as set, breaks and all.
    if (!m_edited)
        return m_setText;
    QString text = m_shown;
    // After an edit, each break becomes CR LF, whatever form it had when set.
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void NoteBox::setText(const QString &text) {
    m_setText = text;
    m_edited = false;
    m_shown = withLineFeeds(text);
    m_cursor = m_anchor = 0;
    // A goal x below zero means no column is remembered for up and down moves.
    m_goalX = -1;
    m_undo.clear(); // a text set is never undone
    m_redo.clear();
    // Rewrap before scrolling, as the scroll bar's range comes from the new lines.
    rewrap();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

// The lines.

int NoteBox::lineOf(qsizetype position) const {
    return int(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position) -
               m_lineStarts.begin()) -
           1;
}

// Where the line's text ends, before the line feed that ends it, if one does.
qsizetype NoteBox::lineEnd(int line) const {
    if (line + 1 >= lineCount())
        return m_shown.size();
    return m_lineStarts[line + 1] - (wrapped(line) ? 0 : 1);
}

// Whether the line ends where the box wrapped it, not at a line feed.
bool NoteBox::wrapped(int line) const {
    // The character before the next line's start tells them apart: a line feed means a hard break.
    return line + 1 < lineCount() && m_shown[m_lineStarts[line + 1] - 1] != u'\n';
}

// Whole pixels, as Qt's text boxes space their lines; a leading below zero does not pull them
// together.
qreal NoteBox::lineHeight() const {
    const QFontMetricsF metrics(m_font);
    return std::ceil(metrics.height() + std::max<qreal>(0, metrics.leading()));
}

int NoteBox::rowsShown() const {
    // At least one row, even in a viewport shorter than a line, so page steps and the scroll range
    // never work with zero.
    return std::max(1, int((viewport()->height() - 2 * margin) / lineHeight()));
}

int NoteBox::firstRow() const {
    // The scroll bar counts lines, so its value is the index of the top line shown.
    return verticalScrollBar()->value();
}

// The line's text shaped as one line, to draw it and to find places in it.
void NoteBox::layOut(int line, QTextLayout &layout) const {
    const qsizetype start = m_lineStarts[line];
    // The line's text without its closing line feed.
    layout.setText(m_shown.mid(start, lineEnd(line) - start));
    layout.setFont(m_font);
    QTextOption option;
    // The breaks are already decided by rewrap. The layout must stay one line, so lineAt(0) covers
    // it all and cursor positions map straight to offsets.
    option.setWrapMode(QTextOption::NoWrap);
    // The same tab distance as rewrap measures with, so the drawn widths match the wrapping.
    option.setTabStopDistance(tabDistance);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

void NoteBox::rewrap() {
    // A fresh budget each pass, so every rewrap measures up to that many new characters.
    int unmeasured = newCharactersMeasured;
    // Wraps to the width inside both margins, asking advance for each character's width.
    lineWrap::lineStarts(
        m_shown, viewport()->width() - 2 * margin, tabDistance,
        [&](char32_t c) { return advance(c, unmeasured); }, m_lineStarts);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(rowsShown());
    // The top line can go no further than where the last line sits at the foot. With 3 lines and
    // 10 rows shown, the range is 0 to 0.
    bar->setRange(0, std::max(0, lineCount() - rowsShown()));
}

// A character's width, measured the first time the box meets it and then kept. Measuring costs
// microseconds, tens for a character of a fallback font, so a page of a million different
// characters would take seconds; once a pass has measured `unmeasured` of them, the others count
// as wide as the font's widest character until a later pass measures them.
qreal NoteBox::advance(char32_t c, int &unmeasured) {
    const auto known = m_advances.constFind(c);
    if (known != m_advances.cend())
        return *known;
    const QFontMetricsF metrics(m_font);
    // Past the budget, the widest width overestimates, so a line wraps early rather than running
    // past the edge. It is not kept, so a later pass still measures the character.
    if (unmeasured == 0)
        return metrics.maxWidth();
    --unmeasured;
    // A character outside the 16-bit range needs a surrogate pair, so it is measured through a
    // QString.
    const qreal width = c < 0x10000 ? metrics.horizontalAdvance(QChar(char16_t(c)))
                                    : metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    m_advances.insert(c, width);
    return width;
}

void NoteBox::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int first = firstRow();
    const int end = std::min(lineCount(), first + rowsShown() + 1); // and the row cut at the foot
    // Without focus no line matches, so no cursor is drawn.
    const int cursorLine = hasFocus() ? lineOf(m_cursor) : -1;
    QTextLayout layout;
    for (int line = first; line < end; ++line) {
        layOut(line, layout);
        const qsizetype start = m_lineStarts[line];
        const QPointF at(margin, margin + (line - first) * lineHeight());
        QList<QTextLayout::FormatRange> selection;
        // The selection clipped to this line's text; when from is not below to, this line holds
        // none of it. Line feeds lie outside every line's text, so they never show highlighted.
        const qsizetype from = std::max(selectionStart(), start);
        const qsizetype to = std::min(selectionEnd(), lineEnd(line));
        if (from < to) {
            QTextLayout::FormatRange range;
            range.start = int(from - start);
            range.length = int(to - from);
            range.format.setBackground(palette().highlight());
            range.format.setForeground(palette().highlightedText());
            selection.append(range);
        }
        layout.draw(&painter, at, selection);
        if (line == cursorLine)
            layout.drawCursor(&painter, at, int(m_cursor - start));
    }
}

void NoteBox::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    rewrap();
}

void NoteBox::scrollContentsBy(int, int) {
    viewport()->update(); // the scroll bar counts lines, not pixels
}

void NoteBox::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The font is taken anew, and the widths measured in the old one are dropped.
        m_font = font();
        m_font.setKerning(false);
        m_advances.clear();
        rewrap();
        viewport()->update();
    }
}

// The cursor and the selection.

// One character or word on, within the line's text or over the line feed after it.
qsizetype NoteBox::characterStep(qsizetype position, bool forward, bool words) const {
    int line = lineOf(position);
    // Only a line ended by a line feed, or the last line, gets here, since a wrapped line's end is
    // the next line's start. Forward crosses the feed; at the text's end it stays at the end.
    if (forward && position == lineEnd(line))
        return std::min(position + 1, m_shown.size());
    if (!forward && position == m_lineStarts[line]) {
        // At the first line, or just after a line feed, back steps one: over the feed to the
        // previous line's end, or nowhere from 0.
        if (line == 0 || m_shown[position - 1] == u'\n')
            return std::max<qsizetype>(position - 1, 0);
        --line; // the end of a wrapped line: step back inside it
    }
    QTextLayout layout;
    layOut(line, layout);
    const qsizetype start = m_lineStarts[line];
    const int inLine = int(position - start);
    const QTextLayout::CursorMode mode =
        words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    // The layout steps by whole characters or words within the line, so a step never lands inside
    // a surrogate pair.
    return start + (forward ? layout.nextCursorPosition(inLine, mode)
                            : layout.previousCursorPosition(inLine, mode));
}

qsizetype NoteBox::cursorAfter(Step step) {
    const int line = lineOf(m_cursor);
    const qreal goalX = m_goalX;
    m_goalX = -1; // only moves up and down keep it
    int rows = 0;
    switch (step) {
    case Step::NextCharacter:
    case Step::PreviousCharacter:
        return characterStep(m_cursor, step == Step::NextCharacter, false);
    case Step::NextWord:
    case Step::PreviousWord:
        return characterStep(m_cursor, step == Step::NextWord, true);
    case Step::TextStart:
        return 0;
    case Step::TextEnd:
        return m_shown.size();
    case Step::LineStart:
        return m_lineStarts[line];
    case Step::LineEnd:
        // The far right of the cursor's row; positionAt keeps this before a wrapped line's last
        // character.
        return positionAt(QPointF(viewport()->width(), cursorRect().center().y()));
    case Step::LineBelow:
        rows = 1;
        break;
    case Step::LineAbove:
        rows = -1;
        break;
    case Step::PageBelow:
        rows = rowsShown();
        break;
    case Step::PageAbove:
        rows = -rowsShown();
        break;
    }
    const QRectF cursor = cursorRect();
    // The first vertical move remembers the cursor's x, and later ones reuse it. So going down
    // through a short line onto a long one returns to the starting column.
    m_goalX = goalX < 0 ? cursor.x() : goalX;
    // Clamped to the lines there are, so a page down near the end lands on the last line.
    const int target = std::clamp(line + rows, 0, lineCount() - 1);
    // Moves whole rows from the cursor's row; positionAt turns the point back into a place.
    return positionAt(QPointF(m_goalX, cursor.center().y() + (target - line) * lineHeight()));
}

// The place nearest to a point of the viewport; never past a wrapped line's last character, which
// would be the next line's start.
qsizetype NoteBox::positionAt(const QPointF &point) const {
    // Floor, so a point just above the first row gives row -1, the line above the top one.
    const int row = int(std::floor((point.y() - margin) / lineHeight()));
    const int line = std::clamp(firstRow() + row, 0, lineCount() - 1);
    QTextLayout layout;
    layOut(line, layout);
    const QTextLine shaped = layout.lineAt(0);
    int inLine = shaped.xToCursor(point.x() - margin);
    if (wrapped(line) && inLine == layout.text().size())
        inLine = layout.previousCursorPosition(inLine);
    return m_lineStarts[line] + inLine;
}

// The cursor's place in the viewport, one pixel wide.
QRectF NoteBox::cursorRect() const {
    const int line = lineOf(m_cursor);
    QTextLayout layout;
    layOut(line, layout);
    const qreal x = layout.lineAt(0).cursorToX(int(m_cursor - m_lineStarts[line]));
    return QRectF(margin + x, margin + (line - firstRow()) * lineHeight(), 1, lineHeight());
}

void NoteBox::moveCursor(qsizetype position, bool select) {
    m_cursor = position;
    // Selecting keeps the anchor where it was, so the selection runs from it to the new cursor.
    if (!select)
        m_anchor = position;
    ensureCursorVisible();
    viewport()->update();
}

void NoteBox::ensureCursorVisible() {
    const int line = lineOf(m_cursor);
    QScrollBar *bar = verticalScrollBar();
    // Scrolls as little as it can: the cursor's line goes to the top when above the rows shown,
    // and to the bottom row when below them.
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + rowsShown())
        bar->setValue(line - rowsShown() + 1);
}

void NoteBox::keyPressEvent(QKeyEvent *event) {
    static const struct {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Step step;
    } moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Step::NextCharacter},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         Step::PreviousCharacter},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Step::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Step::PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Step::LineBelow},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Step::LineAbove},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Step::PageBelow},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Step::PageAbove},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Step::LineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Step::LineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Step::TextStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Step::TextEnd},
    };
    static const struct {
        QKeySequence::StandardKey key;
        void (*run)(NoteBox &box);
    } commands[] = {
        {QKeySequence::Undo, [](NoteBox &box) { box.undo(); }},
        {QKeySequence::Redo, [](NoteBox &box) { box.redo(); }},
        {QKeySequence::Copy, [](NoteBox &box) { box.copy(); }},
        {QKeySequence::Cut, [](NoteBox &box) { box.cut(); }},
        {QKeySequence::Paste, [](NoteBox &box) { box.paste(); }},
        {QKeySequence::SelectAll, [](NoteBox &box) { box.selectAll(); }},
        {QKeySequence::Delete, [](NoteBox &box) { box.erase(true, false); }},
        {QKeySequence::DeleteEndOfWord, [](NoteBox &box) { box.erase(true, true); }},
        {QKeySequence::DeleteStartOfWord, [](NoteBox &box) { box.erase(false, true); }},
        {QKeySequence::InsertParagraphSeparator, [](NoteBox &box) { box.newLine(); }},
        {QKeySequence::InsertLineSeparator, [](NoteBox &box) { box.newLine(); }},
    };
    // Moves are checked before commands and typing. A select key keeps the anchor, and a move key
    // drops the selection.
    for (const auto &move : moves) {
        const bool select = event->matches(move.select);
        if (select || event->matches(move.move)) {
            moveCursor(cursorAfter(move.step), select);
            return;
        }
    }
    // Backspace has no standard key on every platform.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        erase(false, false);
        return;
    }
    for (const auto &command : commands) {
        if (event->matches(command.key)) {
            command.run(*this);
            return;
        }
    }
    const QString typed = event->text();
    // Printable text or a tab goes in unless Control or Meta is held. Enter arrives through the
    // line-separator commands above.
    if (!typed.isEmpty() && (typed.front().isPrint() || typed.front() == u'\t') &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        replaceSelection(typed);
        return;
    }
    // Keys left over go to the scroll area, which may scroll with them.
    QAbstractScrollArea::keyPressEvent(event);
}

void NoteBox::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // A click forgets the column kept for up and down moves.
    m_goalX = -1;
    // Shift-click extends the selection from the anchor.
    moveCursor(positionAt(event->position()), event->modifiers() & Qt::ShiftModifier);
}

void NoteBox::mouseMoveEvent(QMouseEvent *event) {
    // A drag with the left button held extends the selection.
    if (event->buttons() & Qt::LeftButton)
        moveCursor(positionAt(event->position()), true);
}

// Selects the word under the mouse, or the one it ends.
void NoteBox::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const qsizetype position = positionAt(event->position());
    const int line = lineOf(position);
    const qsizetype start = m_lineStarts[line];
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, m_shown.mid(start, lineEnd(line) - start));
    // When the point is not a word's start, the finder goes back to the boundary before it. In
    // "hello", a click at 2 or at 5 (its end) goes to 0, so the word under or before the mouse is
    // chosen; with no boundary before, -1 becomes 0.
    words.setPosition(position - start);
    if (!(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        words.setPosition(std::max<qsizetype>(words.toPreviousBoundary(), 0));
    m_anchor = start + words.position();
    const qsizetype to = words.toNextBoundary();
    // No boundary after means the word runs to the line's end.
    moveCursor(to < 0 ? lineEnd(line) : start + to, true);
}

void NoteBox::contextMenuEvent(QContextMenuEvent *event) {
    const bool selected = m_cursor != m_anchor;
    QMenu menu;
    menu.addAction(QStringLiteral("&Undo"), this, &NoteBox::undo)->setEnabled(!m_undo.empty());
    menu.addAction(QStringLiteral("&Redo"), this, &NoteBox::redo)->setEnabled(!m_redo.empty());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Cu&t"), this, &NoteBox::cut)->setEnabled(selected);
    menu.addAction(QStringLiteral("&Copy"), this, &NoteBox::copy)->setEnabled(selected);
    // Paste is offered only while the clipboard holds text.
    menu.addAction(QStringLiteral("&Paste"), this, &NoteBox::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    // Removes the selection without touching the clipboard.
    menu.addAction(QStringLiteral("Delete"), this, [this] { replaceSelection({}); })
        ->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Select All"), this, &NoteBox::selectAll)
        ->setEnabled(!m_shown.isEmpty());
    // Runs the menu modally at the click; its actions run before exec returns.
    menu.exec(event->globalPos());
}

void NoteBox::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(); // the cursor shows
}

void NoteBox::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Text composed by an input method comes in once committed.
void NoteBox::inputMethodEvent(QInputMethodEvent *event) {
    // Text still being composed is not shown. Only the committed string is inserted.
    if (!event->commitString().isEmpty())
        replaceSelection(event->commitString());
    event->accept();
}

QVariant NoteBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // Shifted by the viewport's place, so the rectangle is in the box's own coordinates.
        return cursorRect().translated(viewport()->pos()).toRect();
    case Qt::ImFont:
        return m_font;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// The edits.

void NoteBox::replaceSelection(const QString &with) {
    const qsizetype from = selectionStart();
    // An edit holds its place, the text it removed and the text it inserted, so undo swaps the
    // last two.
    Edit edit{from, m_shown.mid(from, selectionEnd() - from), withLineFeeds(with)};
    // With nothing selected and nothing to insert, no edit is made and no undo entry is added.
    if (edit.removed.isEmpty() && edit.inserted.isEmpty())
        return;
    apply(edit);
    // A run of typing is undone at once.
    const bool typing = edit.removed.isEmpty() && edit.inserted.size() == 1;
    // One character inserted where the last pure insertion ended joins it. Typing "abc" makes one
    // entry that inserts "abc". A paste, a deletion or typing elsewhere starts a new entry.
    if (typing && !m_undo.empty() && m_undo.back().removed.isEmpty() &&
        m_undo.back().position + m_undo.back().inserted.size() == from)
        m_undo.back().inserted += edit.inserted;
    else
        m_undo.push_back(std::move(edit));
    // A new edit drops everything that could be redone.
    m_redo.clear();
}

void NoteBox::apply(const Edit &edit) {
    m_shown.replace(edit.position, edit.removed.size(), edit.inserted);
    m_edited = true;
    // After any edit, the cursor sits after the inserted text with nothing selected; after an
    // undo, that is after the restored text.
    m_cursor = m_anchor = edit.position + edit.inserted.size();
    m_goalX = -1;
    rewrap();
    ensureCursorVisible();
    viewport()->update();
}

void NoteBox::undo() {
    if (m_undo.empty())
        return;
    Edit edit = std::move(m_undo.back());
    m_undo.pop_back();
    // Reversed: at the same place, the inserted text is removed and the removed text is put back.
    apply({edit.position, edit.inserted, edit.removed});
    m_redo.push_back(std::move(edit));
}

void NoteBox::redo() {
    if (m_redo.empty())
        return;
    Edit edit = std::move(m_redo.back());
    m_redo.pop_back();
    apply(edit);
    // Redoing an edit makes it undoable again, with its inserted text whole.
    m_undo.push_back(std::move(edit));
}

void NoteBox::copy() {
    if (m_cursor != m_anchor)
        QGuiApplication::clipboard()->setText(
            m_shown.mid(selectionStart(), selectionEnd() - selectionStart()));
}

void NoteBox::cut() {
    copy();
    // With nothing selected, nothing is copied and replaceSelection changes nothing.
    replaceSelection({});
}

void NoteBox::paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty())
        replaceSelection(pasted);
}

void NoteBox::selectAll() {
    m_anchor = 0;
    // Anchor at the start and cursor at the end, so the cursor's line scrolls into view.
    moveCursor(m_shown.size(), true);
}

// Deletes the selection, or else the character or word before or after the cursor.
void NoteBox::erase(bool forward, bool words) {
    if (m_cursor == m_anchor)
        m_anchor = characterStep(m_cursor, forward, words);
    replaceSelection({});
}
