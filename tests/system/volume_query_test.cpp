/*
 * Checks how Windows-style volume questions are answered from Linux mounts. volumeFacts turns a
 * drive entry's root, device, file-system type and removability into a drive type, and a UUID plus
 * type into a serial and a Windows-style file-system name. SystemVolumeQuery answers drive type,
 * free space, volume information and labelling for the drives that GivenDrives sets up for one
 * test's lifetime. Space answers are compared with statvfs readings taken on both sides of the
 * query, so they only count when the file system did not change in between.
 */
#include <optional>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/system/drive_fixtures.h"
#include "support/volume_space.h"
#include "system/drives/volume_query.h"

namespace {

// diskFreeSpace fills the three figures through references and reports success, so a failure
// becomes std::nullopt; tests can then compare an absent or unknown drive directly against
// nullopt.
std::optional<Space> spaceOf(const QByteArray &directory) {
    Space space;
    if (!SystemVolumeQuery().diskFreeSpace(directory, space.available, space.total, space.free))
        return std::nullopt;
    return space;
}

// Other tests write to the same file system meanwhile: compare only when its figures stood
// still around the query.
void expectSpaceOf(const QByteArray &directory, const QString &path) {
    // Each attempt brings one query between two statvfs readings and compares only when both
    // readings are equal, so a concurrent write between them causes a retry rather than a false
    // mismatch.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Space before = statvfsOf(path);
        const auto space = spaceOf(directory);
        if (before == statvfsOf(path)) {
            EXPECT_EQ(space, before) << directory.constData();
            return;
        }
    }
    // Reached only when every one of the 100 attempts saw the figures change.
    ADD_FAILURE() << path.toStdString() << " never stood still";
}

} // namespace

// vfat on /mnt/stick is Removable because of the device flag, while vfat under /media or
// /run/media is Removable by its place even with the flag false. /mediathek stays Fixed, so the
// place only counts as a whole path segment. nfs4 and cifs are Remote, sr0 is CdRom whatever its
// type, tmpfs and ramfs are RamDisk even at "/", and an empty type gives Unknown.
TEST(VolumeFacts, TypeByFileSystemDeviceAndPlace) {
    const struct {
        const char *root, *device, *fsType;
        bool removableDevice;
        unsigned type;
    } cases[] = {
        {"/", "/dev/sda2", "ext4", false, VolumeQuery::Fixed},
        {"/mnt/stick", "/dev/sdb1", "vfat", true, VolumeQuery::Removable},
        {"/media/ann/IPOD", "/dev/sdb1", "vfat", false, VolumeQuery::Removable},
        {"/run/media/ann/IPOD", "", "fuse.fusefat", false, VolumeQuery::Removable},
        {"/mediathek", "/dev/sdc1", "ext4", false, VolumeQuery::Fixed},
        {"/mnt/share", "", "nfs4", false, VolumeQuery::Remote},
        {"/mnt/smb", "", "cifs", false, VolumeQuery::Remote},
        {"/media/cdrom", "/dev/sr0", "iso9660", true, VolumeQuery::CdRom},
        {"/mnt/dvd", "/dev/sr0", "udf", false, VolumeQuery::CdRom},
        {"/media/ram", "", "tmpfs", false, VolumeQuery::RamDisk},
        {"/", "", "ramfs", false, VolumeQuery::RamDisk},
        {"/x", "", "", false, VolumeQuery::Unknown},
    };
    for (const auto &test : cases) {
        // Only the root, device and type come from the case; the letter and the last field stay
        // the same for every case.
        const DriveEntry drive{u'd',
                               QString::fromUtf8(test.root),
                               QString::fromUtf8(test.device),
                               QString::fromUtf8(test.fsType),
                               {}};
        EXPECT_EQ(volumeFacts::typeOf(drive, test.removableDevice), test.type)
            << test.root << " " << test.fsType;
    }
}

// A "XXXX-XXXX" id reads as eight hex digits; a 16-digit NTFS id keeps its last eight
// (0x89ABCDEF); a dashed UUID and a date-style iso9660 id give their first eight hex digits with
// the dashes skipped; an empty id gives 0.
TEST(VolumeFacts, SerialAndFileSystemNameAsWindowsGivesThem) {
    const struct {
        const char *uuid, *type;
        quint32 serial;
    } serials[] = {
        {"1A2B-3C4D", "vfat", 0x1A2B3C4D},
        {"00FF-0001", "exfat", 0x00FF0001},
        {"0123456789ABCDEF", "ntfs", 0x89ABCDEF},
        {"12345678-9abc-def0-1234-56789abcdef0", "ext4", 0x12345678},
        {"2004-08-18-12-00-00-00", "iso9660", 0x20040818},
        {"", "ext4", 0},
    };
    for (const auto &test : serials)
        EXPECT_EQ(volumeFacts::serialFromUuid(QString::fromLatin1(test.uuid),
                                              QString::fromLatin1(test.type)),
                  test.serial)
            << test.uuid;

    // vfat becomes FAT32 only when the version says FAT32 and FAT otherwise; iso9660 becomes CDFS;
    // a type with no Windows name, such as ext4, keeps the Linux name, and an empty type stays
    // empty.
    const struct {
        const char *type, *version, *name;
    } names[] = {
        {"vfat", "FAT32", "FAT32"}, {"vfat", "FAT16", "FAT"}, {"vfat", "", "FAT"},
        {"exfat", "", "exFAT"},     {"ntfs", "", "NTFS"},     {"iso9660", "Joliet", "CDFS"},
        {"udf", "", "UDF"},         {"ext4", "1.0", "ext4"},  {"", "", ""},
    };
    for (const auto &test : names)
        EXPECT_EQ(volumeFacts::fileSystemName(QString::fromLatin1(test.type),
                                              QString::fromLatin1(test.version)),
                  QString::fromLatin1(test.name));
}

// d: points at a folder that is never created, to show that a drive entry whose folder is missing
// has no root.
TEST(SystemVolumeQuery, RootsOfDrivesAndRelativeFolders) {
    QTemporaryDir c;
    QTemporaryDir work;
    GivenDrives drives({DriveEntry{u'c', c.path(), {}, QStringLiteral("ext4"), {}},
                        DriveEntry{u'd', c.filePath(QStringLiteral("gone")), {}, {}, {}}});
    SystemVolumeQuery query;

    // A root is accepted with either slash and either letter case. "C/" without a colon, an
    // unlisted letter, a missing folder and a doubled separator all give NoRootDir.
    EXPECT_EQ(query.driveType("c:/"), VolumeQuery::Fixed);
    EXPECT_EQ(query.driveType("C:\\"), VolumeQuery::Fixed);
    EXPECT_EQ(query.driveType("C/"), VolumeQuery::NoRootDir);
    EXPECT_EQ(query.driveType("e:/"), VolumeQuery::NoRootDir);
    EXPECT_EQ(query.driveType("d:/"), VolumeQuery::NoRootDir) << "its folder is gone";
    EXPECT_EQ(query.driveType("c:\\/"), VolumeQuery::NoRootDir);

    // c:'s figures must equal those of the temporary folder it maps to.
    expectSpaceOf("c:\\", c.path());
    EXPECT_EQ(spaceOf("e:\\"), std::nullopt);
    EXPECT_EQ(spaceOf("d:\\"), std::nullopt);

    // "C\" is the folder C of the current folder, when there is one.
    const QString before = QDir::currentPath();
    // Changes the process-wide current folder; it is set back further down so later tests see the
    // folder they started with.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // Before the folder C exists, the relative path has no space answer.
    EXPECT_EQ(spaceOf("C\\"), std::nullopt);
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("C")));
    expectSpaceOf("C\\", work.path());
    // Buffers of 255 NUL bytes, the size the drive control passes for its label and file-system
    // name.
    QByteArray label(255, '\0');
    QByteArray fileSystem(255, '\0');
    quint32 serial = 0, length = 0, flags = 0;
    // A relative folder gets a space answer but no volume information and no new label, because it
    // is not a drive's root.
    EXPECT_FALSE(query.volumeInformation("C\\", label, serial, length, flags, fileSystem));
    EXPECT_FALSE(query.setVolumeLabel("C\\", "X"));
    QDir::setCurrent(before);

    // A volume with no device behind it: the table's label, no serial, the Linux name.
    EXPECT_TRUE(query.volumeInformation("c:\\", label, serial, length, flags, fileSystem));
    // c: has no device behind it, so the label comes back empty (first byte NUL) and the serial is
    // 0. The file-system name is the table's type, NUL-terminated.
    EXPECT_EQ(label.left(1), QByteArray(1, '\0'));
    EXPECT_EQ(serial, 0u);
    EXPECT_EQ(fileSystem.left(5), QByteArray("ext4\0", 5));
    // Setting a label is refused for c: as well, because it has no device to write to.
    EXPECT_FALSE(query.setVolumeLabel("c:\\", "X"));
}
