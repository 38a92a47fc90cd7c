/*
 * Runs a private Xvfb server and drives it with xdotool, each helper starting a separate process
 * with DISPLAY set to that server. The constructor starts the server only when both tools are
 * found, and keeps it only once Xvfb has printed its display number, so started() tells whether
 * the helpers have a display. The destructor terminates the server and kills it if it lingers.
 */
#include "support/x_session.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/prctl.h>

#include <QStandardPaths>
#include <QThread>

// The condition is tried before the deadline, so one already true returns at once; a false one is
// retried every 100 ms.
bool waitUntil(const std::function<bool()> &condition, int guardMilliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void endsWithThisProcess(QProcess &process) {
    // Runs in the child before the program starts, so the kill signal follows this test process's
    // death.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

QString XSession::missingTool() {
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    }
    return {};
}

XSession::XSession() {
    if (!missingTool().isEmpty())
        return;
    // Xvfb picks a free display itself and writes its number to standard output.
    auto server = std::make_unique<QProcess>();
    // Errors go to the test's own output, while standard output stays readable for the display
    // number.
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endsWithThisProcess(*server);
    server->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    QByteArray number;
    // Ends once a full line arrives or the server exits; the result is ignored because the check
    // below decides.
    waitUntil([&] {
        server->waitForReadyRead(100);
        number += server->readAllStandardOutput();
        return number.contains('\n') || server->state() == QProcess::NotRunning;
    });
    // A server that died or printed nothing is stopped and dropped, leaving the display empty so
    // started() is false.
    if (server->state() != QProcess::Running || number.trimmed().isEmpty()) {
        server->kill();
        server->waitForFinished(5000);
        return;
    }
    // Output such as "99\n" gives the display ":99".
    m_display = u':' + QString::fromLatin1(number.trimmed());
    m_server = std::move(server);
}

XSession::~XSession() {
    if (m_server) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
}

QString XSession::xdotool(const QStringList &arguments) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(20000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QStringList XSession::visibleWindows(const QString &namePattern) const {
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), namePattern})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Unknown lines are skipped; X=10, Y=20, WIDTH=300, HEIGHT=200 give QRect(10, 20, 300, 200) in any
// order, since moving keeps the size and resizing keeps the corner.
QRect XSession::geometry(const QString &window) const {
    // xdotool prints WINDOW, X, Y, WIDTH, HEIGHT and SCREEN as shell assignments.
    const QStringList lines =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
            .split(u'\n');
    QRect rect;
    for (const QString &line : lines) {
        const QString name = line.section(u'=', 0, 0);
        const int value = line.section(u'=', 1).toInt();
        if (name == u"X")
            rect.moveLeft(value);
        else if (name == u"Y")
            rect.moveTop(value);
        else if (name == u"WIDTH")
            rect.setWidth(value);
        else if (name == u"HEIGHT")
            rect.setHeight(value);
    }
    return rect;
}

void XSession::click(const QString &window, int x, int y) const {
    const QRect place = geometry(window);
    // The offset is added to the window's corner: a window at (10, 20) clicked at (5, 7) puts the
    // pointer at (15, 27).
    xdotool({QStringLiteral("mousemove"), QString::number(place.x() + x),
             QString::number(place.y() + y)});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::key(const QString &window, const QString &keys) const {
    // --sync waits until the window has the focus, so the keys go to it.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), keys});
}

bool XSession::screenshot(const QString &path) const {
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        return false;
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), path});
    return import.waitForFinished(20000) && import.exitCode() == 0;
}
