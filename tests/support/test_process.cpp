/*
 * Sets up the environment for a test process. It creates a per-PID runtime folder in the temp
 * directory with owner-only access, points XDG_STATE_HOME inside it, and clears every proxy
 * variable. The destructor removes the folder recursively.
 */
#include "support/test_process.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

TestProcessFolders::TestProcessFolders()
    : m_runtime(QDir::temp().filePath(
          QStringLiteral("quillsong-test-runtime-%1").arg(QCoreApplication::applicationPid()))) {
    QDir().mkpath(m_runtime);
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The final 0 keeps any XDG_RUNTIME_DIR that is already set; XDG_STATE_HOME below is always
    // overwritten.
    setenv("XDG_RUNTIME_DIR", m_runtime.toLocal8Bit().constData(), 0);
    // The drive letters this machine's volumes are given are never the user's own.
    setenv("XDG_STATE_HOME", (m_runtime + QStringLiteral("/state")).toLocal8Bit().constData(), 1);
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    unsetenv("HTTP_PROXY");
    unsetenv("HTTPS_PROXY");
    unsetenv("ALL_PROXY");
    unsetenv("all_proxy");
}

TestProcessFolders::~TestProcessFolders() {
    QDir(m_runtime).removeRecursively();
}
