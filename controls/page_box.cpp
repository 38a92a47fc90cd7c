/*
 * Holds the set text and lays it out only while the box is visible; text set while the box is
 * hidden is laid out when it is next shown.
 */
#include "controls/page_box.h"

PageBox::PageBox(QWidget *parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
}

void PageBox::setText(const QString &text) {
    m_text = text;
    m_shownStale = !isVisible();
    if (!m_shownStale)
        setPlainText(m_text);
}

void PageBox::showEvent(QShowEvent *event) {
    if (m_shownStale) {
        setPlainText(m_text);
        m_shownStale = false;
    }
    QPlainTextEdit::showEvent(event);
}
