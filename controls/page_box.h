#pragma once

#include <QPlainTextEdit>

// The page as fetched, in a multi-line box that stays hidden. It holds the text as set and
// reads it back unchanged; only if the box is ever shown is the text laid out, since laying out
// a page of megabytes costs far more than fetching and cleaning it.
class PageBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PageBox(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_text;
    bool m_shownStale = false; // the box shows an older text than it holds
};
