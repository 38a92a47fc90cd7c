#include "controls/note_box.h"

NoteBox::NoteBox(QWidget *parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_setting)
            m_edited = true;
    });
}

QString NoteBox::text() const {
    if (!m_edited)
        return m_setText;
    QString shown = toPlainText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    shown.replace(u'\n', QStringLiteral("\r\n"));
    return shown;
}

void NoteBox::setText(const QString &text) {
    m_setting = true;
    // A fetch builds the note by appending to it; only what is new is laid out then.
    const bool appends = !m_edited && text.startsWith(m_setText) && !m_setText.endsWith(u'\r');
    QString shown = appends ? text.mid(m_setText.size()) : text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (appends) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        document()->setUndoRedoEnabled(false); // as after a text set whole, nothing to undo
        end.insertText(shown);
        document()->setUndoRedoEnabled(true);
    } else {
        setPlainText(shown);
    }
    m_setting = false;
    m_setText = text;
    m_edited = false;
}
