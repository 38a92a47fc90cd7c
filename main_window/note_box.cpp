/*
 * Returns the last set text unchanged until the user edits. After an edit it returns the shown
 * text with every line break as CR LF.
 */
#include "main_window/note_box.h"

NoteBox::NoteBox(QWidget *parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_setting)
            m_edited = true;
    });
}

QString NoteBox::text() const {
    if (!m_edited)
        return m_setText;
    // CR LF is joined first, so "a\r\nb\rc" gives "a\nb\nc" and then "a\r\nb\r\nc", not a doubled
    // break.
    QString shown = toPlainText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    shown.replace(u'\n', QStringLiteral("\r\n"));
    return shown;
}

void NoteBox::setText(const QString &text) {
    m_setting = true;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
    m_setting = false;
    m_setText = text;
    m_edited = false;
}
