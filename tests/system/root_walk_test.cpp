#include <cerrno>

#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/system/drive_fixtures.h"
#include "system/files/windows_path.h"

// What a walk from a drive's root reaches through links, and where it stops.
TEST(RootWalk, LinksAreFollowedOnlyBelowTheDrivesRoot) {
    QTemporaryDir machine;
    const QString player = machine.filePath(QStringLiteral("player"));
    ASSERT_TRUE(QDir(player).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QDir(machine.path()).mkpath(QStringLiteral("outside")));
    const auto link = [&](const char *at, const QString &target) {
        ASSERT_EQ(::symlink(target.toUtf8().constData(),
                            (player + u'/' + QLatin1String(at)).toUtf8().constData()),
                  0);
    };
    link("a/b/up", QStringLiteral("../../a"));           // climbs, but stays
    link("a/b/out", QStringLiteral("../../../outside")); // climbs out
    link("a/abs", player + QStringLiteral("/a/b"));      // absolute, on the player
    link("a/near", player + QStringLiteral("x/a"));      // a sibling folder sharing a prefix
    link("a/loop", QStringLiteral("loop"));
    link("a/dot", QStringLiteral("./../a/./b/"));
    GivenDrives drives(
        {DriveEntry{u'c', machine.path(), {}, {}, {}}, DriveEntry{u'd', player, {}, {}, {}}});

    struct Case {
        const char *path;
        const char *reached; // below the player; nullptr when the walk stops
        int error;
    };
    const Case cases[] = {
        {"d:\\a\\b\\up\\b", "/a/b", 0},
        {"d:\\A\\B\\UP\\B", "/a/b", 0},
        {"d:\\a\\abs", "/a/b", 0},
        {"d:\\a\\dot", "/a/b", 0},
        {"d:\\a\\b\\out", nullptr, EXDEV},
        {"d:\\a\\b\\out\\x", nullptr, EXDEV},
        {"d:\\a\\near", nullptr, EXDEV},
        {"d:\\a\\loop", nullptr, ELOOP},
        {"d:\\a\\missing\\x", nullptr, ENOENT},
        {"q:\\a", nullptr, ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        errno = 0;
        const auto reached = windowsPath::resolve(QString::fromUtf8(c.path));
        if (c.reached) {
            EXPECT_EQ(reached, player + QString::fromUtf8(c.reached));
        } else {
            EXPECT_EQ(reached, std::nullopt);
            EXPECT_EQ(errno, c.error);
        }
    }
    // The same links seen from c:, the machine's root here, all lead somewhere below it.
    EXPECT_EQ(windowsPath::resolve(QStringLiteral("c:\\player\\a\\b\\out")),
              machine.filePath(QStringLiteral("outside")));
    EXPECT_EQ(windowsPath::resolve(QStringLiteral("c:\\player\\a\\near")), std::nullopt);
}
