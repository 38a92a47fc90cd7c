/*
 * Tests kwDrive, a control that asks a VolumeQuery about one drive and keeps the answers as
 * read-only properties. Each test creates a RecordingVolumeQuery; the control's queries reach it
 * without being passed to it, and it records each call as text and returns the answers set on it.
 * GetInfo asks for the type, then the space, then the volume information. Properties are saved to
 * and restored from a PropertyBag, and every Let setter raises a VbError.
 */
#include <functional>

#include <QLabel>
#include <gtest/gtest.h>

#include "controls/stored_layout.h"
#include "core/twips.h"
#include "core/vb_error.h"
#include "drive_info/kw_drive.h"
#include "support/system/drive_fixtures.h"

namespace {

// The figures are beyond 32 bits so that the double properties must carry them without loss:
// 2'000'000'000'123 is below 2^53, so it stays exact down to the last digit. The label holds a
// byte outside ASCII to check that it is converted through the code page.
RecordingVolumeQuery::Answers playerAnswers() {
    RecordingVolumeQuery::Answers answers;
    answers.type = VolumeQuery::Removable;
    answers.available = 1'000'000'000'000ULL;
    answers.total = (1ULL << 53) + 0; // the largest count a double holds exactly
    answers.free = 2'000'000'000'123ULL;
    answers.label = "IPOD\xc4";
    answers.serial = 0x1A2B3C4D;
    answers.fileSystem = "FAT32";
    return answers;
}

// What a failed GetInfo leaves behind: zero figures, empty strings, and a serial of 0 shown as
// 0000-0000.
void expectEmptyFigures(const kwDrive &drive) {
    EXPECT_EQ(drive.DriveSpaceFree(), 0);
    EXPECT_EQ(drive.DriveSpaceTotal(), 0);
    EXPECT_EQ(drive.DriveSpaceAvailable(), 0);
    EXPECT_EQ(drive.DriveLabel(), QString());
    EXPECT_EQ(drive.DriveFileSystem(), QString());
    EXPECT_EQ(drive.DriveSerial(), QStringLiteral("0000-0000"));
}

// A copy of every readable property, so that a whole state can be compared with the defaulted
// operator==.
struct Fields {
    int type;
    double free, total, available;
    QString label, serial, fileSystem, drive;
    bool operator==(const Fields &) const = default;
};

// Reads every field through its getter; the tests use it to show that getters return stored values
// without querying the drive.
Fields fieldsOf(const kwDrive &drive) {
    return {drive.DriveType(),           drive.DriveSpaceFree(), drive.DriveSpaceTotal(),
            drive.DriveSpaceAvailable(), drive.DriveLabel(),     drive.DriveSerial(),
            drive.DriveFileSystem(),     drive.Drive()};
}

} // namespace

// The type query gets the drive text plus "/", and the space and volume queries get it plus "\".
// The two buffers are 255 bytes of NUL each. The type comes back as a number: Removable gives 2
// here, and NoRootDir gives 1 further down.
TEST(kwDrive, GetInfoAsksTheRootsItBuildsAndFillsEveryField) {
    RecordingVolumeQuery query;
    query.answers = playerAnswers();
    kwDrive drive(nullptr);

    drive.GetInfo(QStringLiteral("c:"));
    EXPECT_EQ(query.calls, QList<QByteArray>({"type c:/", "space c:\\", "volume c:\\"}));
    EXPECT_EQ(query.bufferSizes, std::vector<qsizetype>({255, 255}));
    EXPECT_TRUE(query.buffersAllNul);
    EXPECT_EQ(drive.DriveType(), 2);
    EXPECT_EQ(drive.DriveSpaceAvailable(), 1'000'000'000'000.0);
    EXPECT_EQ(drive.DriveSpaceTotal(), 9007199254740992.0);
    EXPECT_EQ(drive.DriveSpaceFree(), 2'000'000'000'123.0);
    EXPECT_EQ(drive.DriveLabel(), QStringLiteral("IPODÄ")) << "the label comes in the code page";
    EXPECT_EQ(drive.DriveSerial(), QStringLiteral("1A2B-3C4D"));
    EXPECT_EQ(drive.DriveFileSystem(), QStringLiteral("FAT32"));
    EXPECT_EQ(drive.Drive(), QStringLiteral("c:"));

    // The drive text is passed as it stands: "C" names a folder, not a drive's root.
    query.calls.clear();
    // "C" without a colon is passed on unchanged, so the queries get "C/" and "C\", which name a
    // folder relative to the current one.
    drive.GetInfo(QStringLiteral("C"));
    EXPECT_EQ(query.calls, QList<QByteArray>({"type C/", "space C\\", "volume C\\"}));
    EXPECT_EQ(drive.Drive(), QStringLiteral("C"));

    query.calls.clear();
    // The drive text is sent in the local code page, so the non-ASCII letter reaches the query as
    // one byte.
    drive.GetInfo(QStringLiteral("é:"));
    EXPECT_EQ(query.calls.front(), QByteArray("type \xe9:/"));
}

// After the good query for d:, a query for q: where every call fails resets every field, so
// nothing is left over from d:.
TEST(kwDrive, FailedQueriesAfterAGoodOneLeaveNothingOfIt) {
    RecordingVolumeQuery query;
    query.answers = playerAnswers();
    kwDrive drive(nullptr);
    drive.GetInfo(QStringLiteral("d:"));

    query.answers.type = VolumeQuery::NoRootDir;
    query.answers.spaceOk = false;
    query.answers.volumeOk = false;
    drive.GetInfo(QStringLiteral("q:"));
    EXPECT_TRUE(query.buffersAllNul);
    EXPECT_EQ(drive.DriveType(), 1);
    expectEmptyFigures(drive);
    EXPECT_EQ(drive.Drive(), QStringLiteral("q:"));
}

// Eight zero-padded, upper-case hex digits with a dash after the fourth: 255 gives 0000-00FF and
// 0xabcdef gives 00AB-CDEF.
TEST(kwDrive, SerialIsEightUpperCaseDigitsCutInTwo) {
    const struct {
        quint32 serial;
        const char *text;
    } cases[] = {
        {0, "0000-0000"},          {255, "0000-00FF"},        {0x1A2B3C4D, "1A2B-3C4D"},
        {0x80000000, "8000-0000"}, {0xFFFFFFFF, "FFFF-FFFF"}, {0xabcdef, "00AB-CDEF"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(driveSerialText(test.serial), QString::fromLatin1(test.text)) << test.serial;
}

// With no GetInfo yet, the label goes to "C\", the default drive "C" plus a backslash. After
// GetInfo("d:") it goes to "d:\", with the text in the code page. A refused label returns false
// and leaves every field unchanged.
TEST(kwDrive, SetDriveLabelActsOnTheLastDriveAndChangesNoField) {
    RecordingVolumeQuery query;
    query.answers = playerAnswers();
    kwDrive drive(nullptr);

    EXPECT_TRUE(drive.SetDriveLabel(QStringLiteral("NEW")));
    EXPECT_EQ(query.calls, QList<QByteArray>({"label C\\ NEW"}));

    drive.GetInfo(QStringLiteral("d:"));
    const Fields before = fieldsOf(drive);
    query.calls.clear();
    query.answers.labelOk = false;
    EXPECT_FALSE(drive.SetDriveLabel(QStringLiteral("Ä")));
    EXPECT_EQ(query.calls, QList<QByteArray>({"label d:\\ \xc4"}));
    EXPECT_TRUE(fieldsOf(drive) == before);

    // Reading touches no drive.
    query.calls.clear();
    // Three rounds of reading make no query at all.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fieldsOf(drive) == before);
    EXPECT_TRUE(query.calls.isEmpty());
}

// Every setter is refused, even LetDriveType with the control's own current value. The error
// number depends on the host mode: 382 in Run and 387 in Design.
TEST(kwDrive, EverySetterRefusesAndKeepsTheField) {
    const std::function<void(kwDrive &)> setters[] = {
        [](kwDrive &d) { d.LetDriveType(d.DriveType()); },
        [](kwDrive &d) { d.LetDriveSpaceFree(1); },
        [](kwDrive &d) { d.LetDriveSpaceTotal(1); },
        [](kwDrive &d) { d.LetDriveSpaceAvailable(1); },
        [](kwDrive &d) { d.LetDriveLabel(QStringLiteral("X")); },
        [](kwDrive &d) { d.LetDriveSerial(QStringLiteral("1234-5678")); },
        [](kwDrive &d) { d.LetDriveFileSystem(QStringLiteral("NTFS")); },
        [](kwDrive &d) { d.LetDrive(QStringLiteral("C")); },
    };
    for (const auto &[mode, number] : {std::pair{HostMode::Run, 382}, {HostMode::Design, 387}}) {
        kwDrive drive(nullptr, Ambient{mode, {}});
        // Loaded from the main window's stored layout, so the fields that must survive the refused
        // setters have real values.
        drive.ReadProperties(StoredLayout::load(QStringLiteral(":/layouts/frmMain.json"))
                                 .bag(QStringLiteral("kwDrive1")));
        const Fields before = fieldsOf(drive);
        for (const auto &set : setters) {
            try {
                set(drive);
                ADD_FAILURE() << "the setting was taken";
            } catch (const VbError &error) {
                EXPECT_EQ(error.number(), number);
            }
        }
        EXPECT_TRUE(fieldsOf(drive) == before);
    }
}

// WriteProperties stores lower-case names. entries() is a QVariantMap, so its keys come back
// sorted. Restoring from the bag must not query: the call count stays at the 3 from GetInfo.
TEST(kwDrive, PropertiesRoundTripInOrderWithTheirDefaults) {
    RecordingVolumeQuery query;
    query.answers = playerAnswers();
    kwDrive drive(nullptr);
    drive.GetInfo(QStringLiteral("d:"));

    PropertyBag bag;
    drive.WriteProperties(bag);
    EXPECT_EQ(
        bag.entries().keys(),
        QStringList({"drive", "drivefilesystem", "drivelabel", "driveserial", "drivespaceavailable",
                     "drivespacefree", "drivespacetotal", "drivetype"}));
    kwDrive restored(nullptr);
    restored.ReadProperties(bag);
    EXPECT_TRUE(fieldsOf(restored) == fieldsOf(drive));
    EXPECT_TRUE(query.calls.size() == 3) << "restoring queries no drive";

    // Every value at its default: nothing is stored, and restoring gives the defaults.
    kwDrive fresh(nullptr);
    PropertyBag empty;
    fresh.WriteProperties(empty);
    EXPECT_TRUE(empty.entries().isEmpty());
    restored.ReadProperties(empty);
    EXPECT_TRUE(fieldsOf(restored) == (Fields{0, 0, 0, 0, {}, {}, {}, QStringLiteral("C")}));

    // Names in another letter case are found.
    restored.ReadProperties(PropertyBag(
        QVariantMap{{QStringLiteral("DRIVESPACEFREE"), 42.0}, {QStringLiteral("driveType"), 3}}));
    // Property names are matched whatever their letter case, as DRIVESPACEFREE and driveType show.
    EXPECT_EQ(restored.DriveSpaceFree(), 42.0);
    EXPECT_EQ(restored.DriveType(), 3);
}

// The layout bag holds the extent sizes and no Drive key, so the drive falls back to "C". The
// figures stored in the layout give a 9-character serial and a total larger than the free space.
TEST(kwDrive, MainWindowLayoutHoldsSevenFiguresAndTheSize) {
    const PropertyBag bag = StoredLayout::load(QStringLiteral(":/layouts/frmMain.json"))
                                .bag(QStringLiteral("kwDrive1"));
    EXPECT_EQ(bag.read(QStringLiteral("_extentx"), 0).toInt(), 1058); // 600 twips in HIMETRIC
    EXPECT_EQ(bag.read(QStringLiteral("_extenty"), 0).toInt(), 1852); // 1050 twips
    EXPECT_FALSE(bag.contains(QStringLiteral("Drive")));
    kwDrive drive(nullptr);
    drive.ReadProperties(bag);
    EXPECT_EQ(drive.Drive(), QStringLiteral("C"));
    EXPECT_EQ(drive.DriveSerial().size(), 9);
    EXPECT_GT(drive.DriveSpaceTotal(), drive.DriveSpaceFree());
}

// InitProperties drops the values loaded from the layout and then queries "C". Every query fails
// here, so the fields end up empty and the type is 1.
TEST(kwDrive, NewInstanceStartsFromDefaultsThenQueriesC) {
    RecordingVolumeQuery query;
    query.answers.type = VolumeQuery::NoRootDir;
    query.answers.spaceOk = false;
    query.answers.volumeOk = false;
    kwDrive drive(nullptr, Ambient{HostMode::Design, {}});
    drive.ReadProperties(StoredLayout::load(QStringLiteral(":/layouts/frmMain.json"))
                             .bag(QStringLiteral("kwDrive1")));

    drive.InitProperties();
    EXPECT_EQ(query.calls, QList<QByteArray>({"type C/", "space C\\", "volume C\\"}));
    EXPECT_EQ(drive.DriveType(), 1);
    expectEmptyFigures(drive);
    EXPECT_EQ(drive.Drive(), QStringLiteral("C"));
}

// In Design mode the picture is 600x1050 twips at (120, 120) twips. Paint moves it back to the
// origin and sizes the control to the picture, undoing the move and resize just made. In Run mode
// the control is hidden.
TEST(kwDrive, PaintMakesTheControlExactlyItsPicture) {
    QWidget host;
    kwDrive drive(&host, Ambient{HostMode::Design, {}});
    EXPECT_EQ(drive.Image1()->pixmap().size(), twips::size(600, 1050));
    EXPECT_EQ(drive.Image1()->pos(), twips::point(120, 120));
    drive.Image1()->move(17, 5);
    drive.resize(300, 200);

    drive.Paint();
    EXPECT_EQ(drive.Image1()->pos(), QPoint(0, 0));
    EXPECT_EQ(drive.size(), twips::size(600, 1050));

    kwDrive running(&host, Ambient{HostMode::Run, {}});
    EXPECT_TRUE(running.isHidden());
    EXPECT_FALSE(drive.isHidden());
}
