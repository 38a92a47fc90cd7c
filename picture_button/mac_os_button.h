#pragma once

#include <memory>

#include <QWidget>

#include "controls/property_bag.h"

class MouseLabel;
class QLabel;
class QTimer;

// The program's push button: a face picture that switches to a hover face under the mouse,
// a centred caption, and one Click event. It takes no keyboard input.
class MacOsButton : public QWidget {
    Q_OBJECT
public:
    using FontObject = std::shared_ptr<QFont>;

    explicit MacOsButton(QWidget *host, Ambient ambient = {});

    quint32 BackColor() const { return m_backColor; }
    void LetBackColor(quint32 newBackColor);
    bool Enabled() const { return m_enabled; }
    void LetEnabled(bool newEnabled);
    FontObject Font() const { return m_font; }
    void SetFont(FontObject newFont);
    QString Caption() const;
    void LetCaption(const QString &newCaption);
    void Refresh() {}

    // Persistence with the host window's stored layout.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // Constituents, for the host's tests.
    MouseLabel *lblClick() const { return m_lblClick; }
    QLabel *imgAll() const { return m_imgAll; }
    QLabel *lblButtonText() const { return m_lblButtonText; }
    QTimer *Timer1() const { return m_timer1; }
    bool showsHoverFace() const;

signals:
    void Click();
    // Tells the host that its stored layout has to be saved again.
    void PropertyChanged(const QString &name);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void showNormalFace();
    void showHoverFace();

    Ambient m_ambient;
    quint32 m_backColor = 0;
    bool m_enabled = false;
    FontObject m_font;

    QTimer *m_timer1;
    MouseLabel *m_lblClick;
    QLabel *m_lblButtonText;
    QLabel *m_imgAll;
    QLabel *m_imgButtonOn;
    QLabel *m_imgButtonOff;
};
