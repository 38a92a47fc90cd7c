#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// Message boxes, the shell's default handler and the application-wide cursor.
class Dialogs {
public:
    enum class Icon { Information, Exclamation };

    virtual ~Dialogs() = default;
    virtual void messageBox(const QString &text, const QString &title, Icon icon) = 0;
    virtual void openWithDefaultHandler(const QString &address) = 0;
    virtual void setHourglass(bool busy) = 0;
};

// The real ones: modal Qt message boxes, QDesktopServices, the override cursor.
class QtDialogs : public Dialogs {
public:
    void messageBox(const QString &text, const QString &title, Icon icon) override;
    void openWithDefaultHandler(const QString &address) override;
    void setHourglass(bool busy) override;
};

// Remembers every call and never blocks; for tests.
class RecordingDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon;
    };

    void messageBox(const QString &text, const QString &title, Icon icon) override {
        messages.push_back({text, title, icon});
    }
    void openWithDefaultHandler(const QString &address) override { opened.append(address); }
    void setHourglass(bool busy) override { hourglass.push_back(busy); }

    std::vector<Message> messages;
    QStringList opened;
    std::vector<bool> hourglass;
};

// The program's one instance; QtDialogs unless a test installs another, which then serves the
// whole process until nullptr puts QtDialogs back.
Dialogs &dialogs();
void setDialogs(Dialogs *replacement);
