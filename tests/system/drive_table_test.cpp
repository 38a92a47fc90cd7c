/*
 * Tests how Windows-style drives are built from the kernel's mount table and how drive paths
 * resolve to real folders. volumesFromMountInfo turns mountinfo text into DriveEntry records,
 * giving the root letter c and every other kept volume letter 0. With a GivenDrives in scope,
 * FileSystemObject, SystemVolumeQuery, FindFirstFile and windowsPath::resolve work on the drives
 * it was given. Resolution is checked for letter case, missing names, climbing with "..", embedded
 * NULs, very deep paths and a deleted current folder.
 */
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/local_names.h"
#include "core/vb_error.h"
#include "support/system/drive_fixtures.h"
#include "system/drives/drive_table.h"
#include "system/drives/volume_query.h"
#include "system/drives/volume_records.h"
#include "system/files/directory_search.h"
#include "system/files/file_system_object.h"
#include "system/files/windows_path.h"

namespace {

// A machine with the usual system mounts, a USB stick and a player, a loop device, RAM disks,
// a bind of part of the root volume and a volume mounted twice, in the order of mounting.
const char *const mountInfo = R"(1 0 0:1 / / rw - rootfs rootfs rw
21 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro
22 21 0:21 / /proc rw,nosuid,nodev,noexec shared:12 - proc proc rw
23 21 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw
24 21 0:5 / /dev rw,nosuid shared:3 - devtmpfs udev rw,mode=755
25 21 0:25 / /run rw,nosuid shared:4 - tmpfs tmpfs rw,mode=755
26 21 0:26 / /tmp rw shared:5 - tmpfs tmpfs rw
27 21 8:1 / /boot/efi rw shared:6 - vfat /dev/sda1 rw
28 25 0:48 / /run/user/1000 rw shared:7 - tmpfs tmpfs rw,mode=700
30 25 8:17 / /run/media/ann/IPOD rw,nosuid,nodev shared:8 - vfat /dev/sdb1 rw
31 21 8:33 / /media/ann/My\040Stick rw,nosuid shared:9 - exfat /dev/sdc1 rw
32 21 7:0 / /mnt/image rw shared:10 - ext4 /dev/loop0 rw
33 21 8:2 /var/lib/hosts /etc/hosts rw - ext4 /dev/sda2 rw
34 21 0:50 / /mnt/ram rw - tmpfs tmpfs rw
35 21 8:33 / /srv/stick rw - exfat /dev/sdc1 rw
36 21 0:51 / /media/ann/player rw,nosuid - fuse.fusefat fusefat rw,user_id=0
37 21 7:1 / /snap/core/1234 ro - squashfs /dev/loop1 ro
garbage line
)";

// Builds a DriveEntry from literals with an empty fifth field, the label, which expectSameDrives
// never compares anyway.
DriveEntry drive(char16_t letter, const char *root, const char *device, const char *fsType) {
    return DriveEntry{QChar(letter),
                      QString::fromUtf8(root),
                      QString::fromUtf8(device),
                      QString::fromUtf8(fsType),
                      {}};
}

// Sizes are checked first because ASSERT_EQ returns from this helper on a mismatch, so indexing
// actual past its end cannot happen.
void expectSameDrives(const std::vector<DriveEntry> &actual,
                      const std::vector<DriveEntry> &expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Names the mount root in any failure, so a wrong field points at the drive it belongs to.
        SCOPED_TRACE(expected[i].mountRoot.toStdString());
        EXPECT_EQ(actual[i].letter, expected[i].letter);
        EXPECT_EQ(actual[i].mountRoot, expected[i].mountRoot);
        EXPECT_EQ(actual[i].device, expected[i].device);
        EXPECT_EQ(actual[i].fsType, expected[i].fsType);
    }
}

// Creates an empty file, or truncates one already there; a failed ASSERT_TRUE ends only this
// helper, not the calling test.
void touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

// Of the seventeen well-formed lines, the expected list keeps five, in file order: the ext4 root
// as c, then the vfat, exfat, loop and fuse volumes, the last with an empty device. It drops the
// rootfs line, the proc, sysfs, devtmpfs and tmpfs mounts, /boot/efi, the bind whose mounted root
// is not /, the second mount of /dev/sdc1, the read-only squashfs and the garbage line. The \040
// in "My\040Stick" comes back as a space.
TEST(DriveTable, VolumesInMountOrderAndSystemMountsNone) {
    expectSameDrives(windowsPath::volumesFromMountInfo(mountInfo),
                     {
                         drive(u'c', "/", "/dev/sda2", "ext4"),
                         drive(0, "/run/media/ann/IPOD", "/dev/sdb1", "vfat"),
                         drive(0, "/media/ann/My Stick", "/dev/sdc1", "exfat"),
                         drive(0, "/mnt/image", "/dev/loop0", "ext4"),
                         drive(0, "/media/ann/player", "", "fuse.fusefat"),
                     });
}

TEST(DriveTable, RootIsAlwaysDriveC) {
    // Two volumes are mounted on /media/v, and only the later one, /dev/sdc, is kept: it is the
    // one now visible in that folder.
    const auto overlay =
        windowsPath::volumesFromMountInfo("21 1 0:30 / / rw - overlay overlay rw\n"
                                          "22 21 8:16 / /media/v rw - vfat /dev/sdb rw\n"
                                          "23 21 8:32 / /media/v rw - vfat /dev/sdc rw\n");
    expectSameDrives(overlay,
                     {drive(u'c', "/", "", "overlay"), drive(0, "/media/v", "/dev/sdc", "vfat")});

    // Even an empty table yields one drive, c at /, so a c: drive is always there.
    const auto none = windowsPath::volumesFromMountInfo({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].letter, u'c');
    EXPECT_EQ(none[0].mountRoot, QStringLiteral("/"));
}

// The kernel writes a mount point's bytes as they stand, escaping only space, tab, newline and
// backslash; a folder whose name is not UTF-8 is still the drive's folder.
TEST(DriveTable, MountPointsAreTheFileSystemsBytes) {
    QTemporaryDir dir;
    // The folder name holds a byte that is not valid UTF-8, a space and a backslash, so all three
    // escaping cases are exercised.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/CAF\xC9 \\x";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // Backslashes are escaped first, as \134, so that the backslash each later \040 brings is not
    // escaped a second time.
    const QByteArray line = "40 21 8:49 / " +
                            QByteArray(folder).replace("\\", "\\134").replace(" ", "\\040") +
                            " rw - ext4 /dev/sdd1 rw\n";
    // The line has no root entry, yet the parser still puts c for / first, which makes the new
    // volume the second entry.
    auto drives = windowsPath::volumesFromMountInfo(line);
    ASSERT_EQ(drives.size(), 2u);
    // Encoding the mount root back to bytes and matching the raw folder shows that the non-UTF-8
    // byte survived the trip through QString.
    EXPECT_EQ(localNames::encode(drives[1].mountRoot), folder);
    // The parser leaves the letter 0, so one is given by hand before the drives are installed.
    drives[1].letter = u'd';

    GivenDrives given(drives);
    FileSystemObject fso;
    EXPECT_TRUE(fso.FolderExists(QStringLiteral("d:\\")));
    fso.CreateFolder(QStringLiteral("d:\\Notes"));
    // "notes" and "Notes" name the same folder, and the new file keeps the spelling it was created
    // with, "a", as the raw stat below confirms.
    fso.CreateTextFile(QStringLiteral("d:\\notes\\a"));
    EXPECT_TRUE(fso.FileExists(QStringLiteral("D:\\Notes\\A")));
    struct stat status {};
    EXPECT_EQ(::stat((folder + "/Notes/a").constData(), &status), 0);
    // Both volume queries accept the drive with a forward slash and with a folder below its root.
    EXPECT_NE(SystemVolumeQuery().driveType("d:/"), VolumeQuery::NoRootDir);
    quint64 available = 0, total = 0, free = 0;
    EXPECT_TRUE(SystemVolumeQuery().diskFreeSpace("d:\\Notes\\", available, total, free));
    EXPECT_GT(total, 0u);

    // The temporary folder cannot remove what it cannot name.
    ::unlink((folder + "/Notes/a").constData());
    ::rmdir((folder + "/Notes").constData());
    EXPECT_EQ(::rmdir(folder.constData()), 0);
}

// Each \xNN is taken as one byte, and consecutive bytes are read as UTF-8, so \xc3\xa4 becomes ä;
// an escape with a single hex digit, as in "IPOD\x2", is kept as written.
TEST(DriveTable, UdevNamesAreDecoded) {
    EXPECT_EQ(volumeRecords::decodeUdevName(QStringLiteral("My\\x20Disk")), u"My Disk");
    EXPECT_EQ(volumeRecords::decodeUdevName(QStringLiteral("a\\x2fb\\xc3\\xa4")), u"a/bä");
    EXPECT_EQ(volumeRecords::decodeUdevName(QStringLiteral("IPOD\\x2")), u"IPOD\\x2");
}

TEST(WindowsPath, ResolvesBelowTheDriveWhateverTheLetterCase) {
    QTemporaryDir c;
    QTemporaryDir d;
    ASSERT_TRUE(QDir(d.path()).mkpath(QStringLiteral("Notes/Quillsong")));
    touch(d.filePath(QStringLiteral("Notes/Quillsong/A - B")));
    // Drive d carries a label, which findDrive returns at the end of the test.
    GivenDrives drives({DriveEntry{u'c', c.path(), {}, {}, {}},
                        DriveEntry{u'd', d.path(), {}, {}, QStringLiteral("IPOD")}});

    struct Case {
        QString path;
        std::optional<QString> expected;
    };
    const QString nul(QChar(u'\0'));
    // Sixteen thousand nested names, thirty-two thousand characters long.
    const QString deep = QStringLiteral("x\\").repeated(16'000);
    // A final name may be missing (the "..\..\..\x" case gives d/x), but a missing folder before
    // it ("Missing") makes the whole path fail. A ".." at a drive's root stays at that root, and
    // everything from a NUL on is ignored.
    const Case cases[] = {
        {QStringLiteral("d:\\Notes\\Quillsong\\A - B"),
         d.filePath(QStringLiteral("Notes/Quillsong/A - B"))},
        {QStringLiteral("D:\\NOTES\\quillsong\\a - b"),
         d.filePath(QStringLiteral("Notes/Quillsong/A - B"))},
        {QStringLiteral("d:\\Notes\\Missing\\x"), std::nullopt},
        {QStringLiteral("d:\\..\\..\\notes\\"), d.filePath(QStringLiteral("Notes"))},
        {QStringLiteral("d:\\Notes\\..\\..\\..\\x"), d.filePath(QStringLiteral("x"))},
        {QStringLiteral("c:\\"), c.path()},
        // The system never sees what follows a NUL.
        {QStringLiteral("d:\\..") + nul + QStringLiteral("\\..\\x"), d.path()},
        {QStringLiteral("d:\\notes") + nul + QStringLiteral("\\..\\..\\"),
         d.filePath(QStringLiteral("Notes"))},
        {QStringLiteral("d:") + nul + QStringLiteral("\\x"), d.path()},
        // Folder settings of thousands of names.
        {QStringLiteral("d:\\") + deep, std::nullopt},
        {QStringLiteral("d:") + QStringLiteral("\\..").repeated(16'000) +
             QStringLiteral("\\NOTES\\"),
         d.filePath(QStringLiteral("Notes"))},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.path.left(60).toStdString());
        // resolve returns the real path, or nullopt when the path names nothing.
        EXPECT_EQ(windowsPath::resolve(test.path), test.expected);
    }

    // Listing through a NUL lists the drive's root, never the folder above it.
    WIN32_FIND_DATA found;
    // The pattern cut at the NUL is "d:\..", which stays at d's root, so the listing shows only
    // that root's entries.
    FindHandle search =
        FindFirstFile(QStringLiteral("d:\\..") + nul + QStringLiteral("\\*"), found);
    QStringList names;
    // A null handle means nothing matched; FindNextFile returns false once the entries run out.
    for (bool more = search != nullptr; more; more = FindNextFile(*search, found))
        names.append(found.cFileName);
    names.sort();
    EXPECT_EQ(names,
              QStringList({QStringLiteral("."), QStringLiteral(".."), QStringLiteral("Notes")}));
    EXPECT_EQ(windowsPath::resolve(QStringLiteral("e:\\Notes")), std::nullopt);
    // The drive letter is matched without regard to case: 'D' finds drive d.
    EXPECT_EQ(windowsPath::findDrive(u'D')->label, QStringLiteral("IPOD"));
    EXPECT_FALSE(windowsPath::findDrive(u'e'));
}

// A path without a drive needs the current folder; once that folder is deleted, the path names
// nothing, as the system finds, rather than a path below the root of the file system.
TEST(WindowsPath, RelativePathsFailWhenTheCurrentFolderIsGone) {
    const QString before = QDir::currentPath();
    QTemporaryDir work;
    const QString gone = work.filePath(QStringLiteral("gone"));
    // "C" exists, so the relative "c\x" below matches it regardless of case, and the missing final
    // "x" is kept.
    ASSERT_TRUE(QDir(gone).mkpath(QStringLiteral("C")));
    ASSERT_TRUE(QDir::setCurrent(gone));
    EXPECT_EQ(windowsPath::resolve(QStringLiteral("c\\x")), gone + QStringLiteral("/C/x"));

    ASSERT_TRUE(QDir(gone).removeRecursively());
    // errno is cleared so the check below sees only what resolve itself set.
    errno = 0;
    EXPECT_EQ(windowsPath::resolve(QStringLiteral("tmp")), std::nullopt);
    EXPECT_EQ(errno, ENOENT);
    FileSystemObject fso;
    EXPECT_FALSE(fso.FolderExists(QStringLiteral("tmp")));
    EXPECT_EQ(GetFileAttributes(QStringLiteral("tmp")), INVALID_FILE_ATTRIBUTES);
    // Creating below a relative path whose base is gone must throw PathNotFound rather than make a
    // folder somewhere else.
    try {
        fso.CreateFolder(QStringLiteral("tmp\\x"));
        ADD_FAILURE() << "a folder was made";
    } catch (const VbError &error) {
        EXPECT_EQ(error.number(), int(ErrorNumber::PathNotFound));
    }
    EXPECT_TRUE(QDir::setCurrent(before));
}
