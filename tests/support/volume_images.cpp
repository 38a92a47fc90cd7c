/*
 * Makes volume image files with the system's mkfs tools, and reruns the current gtest case inside
 * a private mount namespace through "unshare -m". The child run learns the folder through
 * QUILLSONG_TEST_MOUNTED, which is what inMountNamespace and mountedFolder read.
 */
#include "support/volume_images.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

constexpr const char *mountedVariable = "QUILLSONG_TEST_MOUNTED";

QString tool(const char *name) {
    // Falls back to /usr/sbin and /sbin, because the mkfs tools often live there and those folders
    // may not be on PATH.
    const QString onPath = QStandardPaths::findExecutable(QString::fromLatin1(name));
    return onPath.isEmpty() ? QStandardPaths::findExecutable(
                                  QString::fromLatin1(name),
                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                            : onPath;
}

} // namespace

QString runTool(const char *name, const QStringList &arguments) {
    const QString program = tool(name);
    if (program.isEmpty())
        return QStringLiteral("%1 is not installed").arg(QLatin1String(name));
    QProcess process;
    process.start(program, arguments);
    // A run that outlasts a minute or exits non-zero gives its error output as the reason.
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

QString makeFatImage(const QString &path) {
    // -C creates the image file at the given size: 40000 blocks of 1 KiB, FAT32, labelled PLAYER,
    // with a fixed volume id.
    return runTool("mkfs.vfat",
                   {QStringLiteral("-C"), QStringLiteral("-F"), QStringLiteral("32"),
                    QStringLiteral("-n"), QStringLiteral("PLAYER"), QStringLiteral("-i"),
                    QStringLiteral("1A2B3C4D"), path, QStringLiteral("40000")});
}

QString makeExt4Image(const QString &path, const QString &label, const QString &uuid) {
    QFile image(path);
    // An 8 MiB file (8 << 20) is made first. mkfs.ext4 needs -F to format a regular file rather
    // than a device.
    if (!image.open(QIODevice::WriteOnly) || !image.resize(8 << 20))
        return QStringLiteral("cannot make %1").arg(path);
    image.close();
    return runTool("mkfs.ext4", {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-L"),
                                 label, QStringLiteral("-U"), uuid, path});
}

void passInMountNamespace(const QString &folder, const QString &mounts,
                          const QStringList &environment) {
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter "Suite.Name" selects only this test in the child run.
    const QString filter =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setEnvironment(QProcess::systemEnvironment() + environment);
    // Inside sh, $1 is the folder, $2 is this binary, and $3 is the filter. A failing mount
    // command exits with 77, which is reported as a skip rather than a failure.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("cd \"$1\" && { %1; } || exit 77; "
                                "%2=\"$1\" exec \"$2\" --gtest_filter=\"$3\"")
                     .arg(mounts, QLatin1String(mountedVariable)),
                 QStringLiteral("sh"), folder, QCoreApplication::applicationFilePath(), filter});
    const bool finished = child.waitForFinished(100'000);
    const QByteArray output = child.readAll();
    // Both a missing unshare and exit code 77 mean that no private mount namespace is available
    // here.
    if (child.error() == QProcess::FailedToStart || child.exitCode() == 77)
        GTEST_SKIP() << "no private loop mount here: " << output.toStdString();
    // A filter that matched nothing would pass as well.
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.contains("[  PASSED  ] 1 test."))
        << output.toStdString();
}

// True only in the child run started by passInMountNamespace.
bool inMountNamespace() {
    return qEnvironmentVariableIsSet(mountedVariable);
}

QString mountedFolder() {
    return qEnvironmentVariable(mountedVariable);
}
