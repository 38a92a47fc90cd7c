#pragma once

#include <QPlainTextEdit>

// The note being built: plain text only. A text that was set reads back exactly as set;
// once the user edits it, it reads back with CR LF line breaks.
class NoteBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteBox(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

private:
    QString m_setText;
    bool m_edited = false;
    bool m_setting = false;
};
