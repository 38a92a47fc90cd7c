#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "resources/resources.h"

int main(int argc, char **argv) {
    // Widgets run offscreen, with a private runtime folder and state folder of their own.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QString runtime = QDir::temp().filePath(
        QStringLiteral("quillsong-test-runtime-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 0);
    // The drive letters this machine's volumes are given are never the user's own.
    setenv("XDG_STATE_HOME", (runtime + QStringLiteral("/state")).toLocal8Bit().constData(), 1);
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    unsetenv("HTTP_PROXY");
    unsetenv("HTTPS_PROXY");
    unsetenv("ALL_PROXY");
    unsetenv("all_proxy");

    QApplication app(argc, argv);
    loadQuillsongResources();
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationName(QStringLiteral("Quillsong"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(runtime).removeRecursively();
    return result;
}
