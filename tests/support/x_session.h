#pragma once

#include <functional>
#include <memory>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// A private X server (Xvfb) and xdotool, to drive the real program as a person would.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty when Xvfb or xdotool cannot be had here.
    static QString missingTool();
    bool started() const { return !m_display.isEmpty(); }
    const QString &display() const { return m_display; }

    QString xdotool(const QStringList &arguments) const;
    // The visible windows whose name matches the pattern.
    QStringList visibleWindows(const QString &namePattern) const;
    QRect geometry(const QString &window) const;
    // A left click at a place given in pixels from the window's top-left corner.
    void click(const QString &window, int x, int y) const;
    void key(const QString &window, const QString &keys) const;
    // Writes a PNG of the whole screen; false where no screenshot tool is installed.
    bool screenshot(const QString &path) const;

private:
    QString m_display;
    std::unique_ptr<QProcess> m_server;
};

// Ends the process, once started, with the test process however that ends: a test stopped by a
// sanitizer or a crash runs no destructor, and a program or X server left behind would hold the
// test's output open.
void endsWithThisProcess(QProcess &process);

// Polls until the condition holds or the guard runs out (a guard against a hang, not a timing).
bool waitUntil(const std::function<bool()> &condition, int guardMilliseconds = 20000);
