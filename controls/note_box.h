#pragma once

#include <algorithm>
#include <vector>

#include <QAbstractScrollArea>
#include <QHash>

class QTextLayout;

// The note being built: plain text, wrapped at the box's width, which the user may edit. A text
// that was set reads back exactly as set; once the user edits it, it reads back with CR LF line
// breaks.
//
// A fetched page can be megabytes of one word, of one-letter lines or of tabs, and the box must
// show it at once. So it keeps the text as one string, breaks it into lines in one pass that
// takes each character's width from a table, and shapes and draws only the lines in view (a
// QPlainTextEdit took seconds and hundreds of megabytes on such pages: memory for every line,
// and time that grew with the square of a long word).
class NoteBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit NoteBox(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    // What the box shows, every line break one line feed.
    const QString &toPlainText() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *) override {} // the press was the box's
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Tab types a tab, as in any multi-line box.
    bool focusNextPrevChild(bool) override { return false; }

private:
    enum class Step {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        LineBelow,
        LineAbove,
        PageBelow,
        PageAbove,
        LineStart,
        LineEnd,
        TextStart,
        TextEnd
    };
    struct Edit {
        qsizetype position;
        QString removed;
        QString inserted;
    };

    // The lines: where each starts and ends, which holds a position, how tall each is, how many
    // show.
    int lineCount() const { return int(m_lineStarts.size()); }
    int lineOf(qsizetype position) const;
    qsizetype lineEnd(int line) const;
    bool wrapped(int line) const;
    qreal lineHeight() const;
    int rowsShown() const;
    int firstRow() const;
    void layOut(int line, QTextLayout &layout) const;
    void rewrap();
    qreal advance(char32_t c, int &unmeasured);

    // The cursor and the selection.
    qsizetype cursorAfter(Step step);
    qsizetype characterStep(qsizetype position, bool forward, bool words) const;
    qsizetype positionAt(const QPointF &point) const;
    QRectF cursorRect() const;
    void moveCursor(qsizetype position, bool select);
    void ensureCursorVisible();
    qsizetype selectionStart() const { return std::min(m_cursor, m_anchor); }
    qsizetype selectionEnd() const { return std::max(m_cursor, m_anchor); }

    // The edits, each undoable.
    void replaceSelection(const QString &with);
    void apply(const Edit &edit);
    void undo();
    void redo();
    void copy();
    void cut();
    void paste();
    void selectAll();
    void erase(bool forward, bool words);
    void newLine() { replaceSelection(QStringLiteral("\n")); }

    QString m_setText;
    bool m_edited = false;
    QString m_shown;
    std::vector<qsizetype> m_lineStarts{0};
    QFont m_font; // the box's font without kerning, so that a line is as wide as its characters
    QHash<char32_t, qreal> m_advances;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0; // the selection's other end; the cursor itself when none
    qreal m_goalX = -1;     // where moves up and down aim while they follow each other
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
};
