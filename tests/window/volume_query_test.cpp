/*
 * Tests how kwDrive reads a volume's type, space, label, serial and file system, and how it
 * renames a volume. The first test serves two image files through a given drive table. The second
 * test re-runs itself inside a private mount namespace, so that a loop-mounted image shows up in
 * the machine's own drive table. Re-reading with GetInfo is what makes a new label appear:
 * SetDriveLabel alone leaves the label that was read before.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "drive_info/kw_drive.h"
#include "support/system/drive_fixtures.h"
#include "support/volume_images.h"
#include "support/volume_space.h"
#include "system/drives/drive_table.h"
#include "system/drives/volume_query.h"

namespace {

const QString playerLabel = QStringLiteral("QSPLAYER");
// The test expects the ext4 serial to be this UUID's first eight hex digits, split as "1234-5678".
const QString playerUuid = QStringLiteral("12345678-9abc-def0-1234-56789abcdef0");

} // namespace

// The real label, serial and label change, read by libblkid from the volume's image file.
TEST(SystemVolumeQuery, FatAndExt4ImagesGiveTheirRecordsAndTakeANewLabel) {
    QTemporaryDir dir;
    const QString fat = dir.filePath(QStringLiteral("fat.img"));
    const QString ext4 = dir.filePath(QStringLiteral("ext4.img"));
    // Both images are made before any check. If either cannot be made on this machine, the whole
    // test is skipped rather than failed.
    for (const QString &why : {makeFatImage(fat), makeExt4Image(ext4, playerLabel, playerUuid)}) {
        if (!why.isEmpty())
            GTEST_SKIP() << "cannot make a test volume here: " << why.toStdString();
    }
    GivenDrives drives({DriveEntry{u'c', QStringLiteral("/"), {}, {}, {}},
                        DriveEntry{u'd', dir.path(), fat, QStringLiteral("vfat"), {}},
                        DriveEntry{u'e', dir.path(), ext4, QStringLiteral("ext4"), {}}});
    kwDrive drive(nullptr);

    const struct {
        const char *drive, *label, *serial, *fileSystem;
    } volumes[] = {{"d:", "PLAYER", "1A2B-3C4D", "FAT32"}, {"E:", "QSPLAYER", "1234-5678", "ext4"}};
    for (const auto &volume : volumes) {
        SCOPED_TRACE(volume.drive);
        drive.GetInfo(QString::fromLatin1(volume.drive));
        EXPECT_EQ(drive.DriveType(), VolumeQuery::Fixed);
        EXPECT_EQ(drive.DriveSpaceTotal(), double(statvfsOf(dir.path()).total));
        EXPECT_EQ(drive.DriveLabel(), QString::fromLatin1(volume.label));
        EXPECT_EQ(drive.DriveSerial(), QString::fromLatin1(volume.serial));
        EXPECT_EQ(drive.DriveFileSystem(), QString::fromLatin1(volume.fileSystem));

        // A label that looks like an option is still a label.
        EXPECT_TRUE(drive.SetDriveLabel(QStringLiteral("-r")));
        // The renamed label is not seen until GetInfo reads the volume again.
        EXPECT_EQ(drive.DriveLabel(), QString::fromLatin1(volume.label));
        drive.GetInfo(QString::fromLatin1(volume.drive));
        EXPECT_EQ(drive.DriveLabel(), QStringLiteral("-r"));
        EXPECT_EQ(drive.DriveSerial(), QString::fromLatin1(volume.serial));
        // The new label goes to the volume itself. The entry of a table given by the test keeps
        // its own empty label.
        EXPECT_EQ(windowsPath::findDrive(volume.drive[0])->label, QString())
            << "a given table keeps its own labels";
    }
    drive.GetInfo(QStringLiteral("d:"));
    // "MUCH TOO LONG" is 13 characters, so renaming is refused.
    EXPECT_FALSE(drive.SetDriveLabel(QStringLiteral("MUCH TOO LONG"))) << "FAT holds 11";
    EXPECT_TRUE(drive.SetDriveLabel(QString()));
    drive.GetInfo(QStringLiteral("d:"));
    EXPECT_EQ(drive.DriveLabel(), QString());
}

// The whole road on this machine's own tables: an ext4 image loop-mounted in a private mount
// namespace becomes a drive with its device, label and serial, and its space is what df shows.
TEST(SystemVolumeQuery, LoopMountedVolumeIsADrive) {
    // In the outer run, the test makes the image and a "player" folder in a temporary folder. It
    // then passes the mount command to a run inside a namespace, and ends. The checks below run
    // only inside that namespace.
    if (!inMountNamespace()) {
        QTemporaryDir dir;
        if (const QString why =
                makeExt4Image(dir.filePath(QStringLiteral("ext4.img")), playerLabel, playerUuid);
            !why.isEmpty())
            GTEST_SKIP() << "cannot make a test volume here: " << why.toStdString();
        QDir(dir.path()).mkpath(QStringLiteral("player"));
        passInMountNamespace(dir.path(), QStringLiteral("mount -o loop ext4.img player"));
        return;
    }

    const QString mounted = mountedFolder() + QStringLiteral("/player");
    std::optional<DriveEntry> player;
    // The drive is found by its mount root, since the test does not know which letter the system
    // table gives it.
    for (const DriveEntry &drive : windowsPath::systemDriveTable()) {
        if (drive.mountRoot == mounted)
            player = drive;
    }
    ASSERT_TRUE(player) << "no drive for " << mounted.toStdString();
    EXPECT_TRUE(player->device.startsWith(QStringLiteral("/dev/loop")));
    EXPECT_EQ(player->fsType, QStringLiteral("ext4"));
    EXPECT_EQ(player->label, QStringLiteral("QSPLAYER"));

    QProcess df;
    df.start(QStringLiteral("df"),
             {QStringLiteral("-B1"), QStringLiteral("--output=size,used,avail"), mounted});
    ASSERT_TRUE(df.waitForFinished());
    const QStringList figures = QString::fromLatin1(df.readAllStandardOutput())
                                    .split(u'\n')
                                    .value(1)
                                    .simplified()
                                    .split(u' ');
    ASSERT_EQ(figures.size(), 3);

    kwDrive drive(nullptr);
    const QString letter = QString(player->letter) + u':';
    drive.GetInfo(letter);
    EXPECT_EQ(drive.DriveType(), VolumeQuery::Fixed);
    EXPECT_EQ(drive.DriveSpaceTotal(), figures[0].toDouble());
    // Free space is size minus used. It can exceed available when the file system keeps blocks
    // back.
    EXPECT_EQ(drive.DriveSpaceFree(), figures[0].toDouble() - figures[1].toDouble());
    EXPECT_EQ(drive.DriveSpaceAvailable(), figures[2].toDouble());
    EXPECT_EQ(drive.DriveLabel(), QStringLiteral("QSPLAYER"));
    EXPECT_EQ(drive.DriveSerial(), QStringLiteral("1234-5678"));
    EXPECT_EQ(drive.DriveFileSystem(), QStringLiteral("ext4"));
    EXPECT_TRUE(drive.SetDriveLabel(QStringLiteral("Renamed")));
    drive.GetInfo(letter);
    EXPECT_EQ(drive.DriveLabel(), QStringLiteral("Renamed"));
    // Unlike a given table, the system table is read from the machine, so it shows the new label.
    EXPECT_EQ(windowsPath::findDrive(player->letter)->label, QStringLiteral("Renamed"));
}
