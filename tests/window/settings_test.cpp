/*
 * Covers the settings store, the drive list and the main window's settings panel. The store maps
 * registry-style key paths onto a settings file in a temporary configuration folder; the tests
 * check round trips, names that ignore case, writes that reach the file at once, and that no error
 * escapes. DriveListBox lists the drives that PlayerDrive sets up and reads them again when it
 * drops down. The window tests start up from stored values, close the panel to store five values,
 * and check what start-up and drive picking leave untouched.
 */
#include <map>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>

#include "controls/drive_list_box.h"
#include "controls/mouse_label.h"
#include "controls/picture_panel.h"
#include "controls/song_grid.h"
#include "core/free_space_line.h"
#include "core/vb_error.h"
#include "drive_info/kw_drive.h"
#include "main_window/settings.h"
#include "support/nested_lists.h"
#include "support/pinned_locale.h"
#include "support/system/player_drive.h"
#include "support/window/main_window_fixture.h"
#include "system/files/file_system_object.h"
#include "system/registry.h"

namespace {

// Builds the full key path of a named value under the program's settings key.
QString key(const char *name) {
    return settingsKey + QLatin1String(name);
}

// The path of the settings file that the store is expected to use inside the given temporary
// configuration folder.
QString configFile(const TempConfig &config) {
    return config.path() + QStringLiteral("/Orvanta/Quillsong.conf");
}

} // namespace

// ---- The settings store ----

TEST(Registry, ValuesComeBackExactlyWhateverTheyHold) {
    TempConfig config;
    // The values include characters with special meaning in settings files, non-ASCII text, a
    // serialised-variant prefix, surrounding spaces, a section header after a newline and an empty
    // string; each must read back unchanged.
    const QString values[] = {
        QStringLiteral("c:"),
        QStringLiteral("\\Notes\\Quillsong\\"),
        QStringLiteral("a = b; c"),
        QStringLiteral("\"quoted\" 'single' # hash"),
        QStringLiteral("Motörhead, Sigur Rós – 夜"),
        QStringLiteral("@Variant(not a variant)"),
        QStringLiteral("  spaces around  "),
        QStringLiteral("[General]\nnext=line"),
        QString(),
    };
    for (const QString &value : values) {
        modReg::WriteRegString(key("iPodDB"), value);
        EXPECT_EQ(modReg::ReadRegString(key("iPodDB")), value);
    }
}

TEST(Registry, NamesMatchWithoutRegardToLetterCaseAndKeepTheirFirstCase) {
    TempConfig config;
    modReg::WriteRegString(key("Startup"), QStringLiteral("0"));
    EXPECT_EQ(modReg::ReadRegString(key("startup")), u"0");
    modReg::WriteRegString(key("STARTUP"), QStringLiteral("1"));
    // The root and path also match without regard to case, and the write spelled STARTUP replaced
    // the earlier value instead of adding a second one, keeping the first spelling in the file.
    EXPECT_EQ(modReg::ReadRegString(QStringLiteral("hkcu\\software\\orvanta\\quillsong\\sTaRtUp")),
              u"1");
    QFile file(configFile(config));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "each write reaches the file at once";
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Startup=1")) << text.constData();
    EXPECT_FALSE(text.contains("STARTUP"));
}

TEST(Registry, MissingOrForeignValuesReadEmptyAndNothingFails) {
    TempConfig config;
    EXPECT_EQ(modReg::ReadRegString(key("iPodDrive")), QString());
    // Writes under another program's key or under another root are ignored, so no file is created
    // at all.
    modReg::WriteRegString(QStringLiteral("HKCU\\Software\\Other\\Program\\iPodDrive"),
                           QStringLiteral("x"));
    modReg::WriteRegString(QStringLiteral("HKLM\\Software\\Orvanta\\Quillsong\\iPodDrive"),
                           QStringLiteral("x"));
    EXPECT_EQ(modReg::ReadRegString(key("iPodDrive")), QString());
    EXPECT_FALSE(QFile::exists(configFile(config)));

    // A DWORD write reads back as its decimal text, negative sign included.
    modReg::WriteRegDword(key("Count"), -5);
    EXPECT_EQ(modReg::ReadRegString(key("count")), u"-5");
    modReg::DeleteRegValue(key("COUNT"));
    EXPECT_EQ(modReg::ReadRegString(key("Count")), QString());
    modReg::DeleteRegValue(key("Count")); // already gone: no failure
}

TEST(Registry, FollowsTheConfigurationFolderOfTheMoment) {
    {
        TempConfig first;
        // The value exists only in the first temporary folder, and reading under the second must
        // find nothing, so no value may be kept from one folder to the next.
        modReg::WriteRegString(key("iPodDrive"), QStringLiteral("e:"));
    }
    TempConfig second;
    EXPECT_EQ(modReg::ReadRegString(key("iPodDrive")), QString());
}

TEST(Registry, UnwritableOrCorruptFileNeverFailsACall) {
    TempConfig config;
    // A folder where the file should be: nothing can be read or written.
    ASSERT_TRUE(QDir().mkpath(configFile(config)));
    modReg::WriteRegString(key("iPodDrive"), QStringLiteral("e:"));
    EXPECT_EQ(modReg::ReadRegString(key("iPodDrive")), QString());
    // The modReg calls swallow the failure and read empty, while RegistryShell reports the same
    // write as a VbError.
    EXPECT_THROW(RegistryShell().RegWrite(key("iPodDrive"), QStringLiteral("e:")), VbError);

    TempConfig corrupt;
    QDir().mkpath(corrupt.path() + QStringLiteral("/Orvanta"));
    QFile file(configFile(corrupt));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const char garbage[] = "\x00\xff[[[=\n\x01garbage";
    file.write(garbage, sizeof garbage - 1);
    file.close();
    // A file that cannot be parsed reads empty, and the next write still succeeds and can be read
    // back.
    EXPECT_EQ(modReg::ReadRegString(key("iPodDrive")), QString());
    modReg::WriteRegString(key("iPodDrive"), QStringLiteral("e:"));
    EXPECT_EQ(modReg::ReadRegString(key("iPodDrive")), u"e:");
}

// ---- The drive list ----

TEST(DriveListBox, ShowsTheDrivesAndChoosesByLetter) {
    // PlayerDrive sets up a drive table holding c: and d:, the latter with a volume label shown in
    // brackets.
    PlayerDrive player;
    DriveListBox list;
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(0), u"c:");
    EXPECT_EQ(list.itemText(1), u"d: [IPOD]");
    EXPECT_EQ(list.Drive(), u"c:");

    QSignalSpy changes(&list, &QComboBox::currentIndexChanged);
    // setDrive takes the drive letter at the start of a path and matches it without regard to
    // case.
    list.setDrive(QStringLiteral("D:\\iPod_Control"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(list.Drive(), u"d: [IPOD]");
    list.setDrive(QStringLiteral("d:"));
    EXPECT_EQ(changes.count(), 1) << "the same drive again is no change";

    // An empty name, an absent letter and a bare colon each throw VbError and leave the choice
    // unchanged.
    for (const QString &absent : {QString(), QStringLiteral("q:"), QStringLiteral(":")}) {
        EXPECT_THROW(list.setDrive(absent), VbError);
        EXPECT_EQ(list.Drive(), u"d: [IPOD]");
    }
    EXPECT_EQ(changes.count(), 1);

    // A volume mounted meanwhile shows when the list drops down; the chosen drive stays.
    auto drives = windowsPath::driveTable();
    // The new entry has the letter e and its three further fields left at their default values.
    drives.push_back({u'e', player.path(QStringLiteral("Notes")), {}, {}, {}});
    windowsPath::setDriveTable(drives);
    // Showing the popup reads the drive table again, adding e: at the end without moving the
    // chosen drive or emitting a change.
    list.showPopup();
    list.hidePopup();
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(2), u"e:");
    EXPECT_EQ(list.Drive(), u"d: [IPOD]");
    EXPECT_EQ(changes.count(), 1);
}

TEST(DriveListBox, KeepsItsChoiceUntilTheUserPicksAnother) {
    PlayerDrive player;
    DriveListBox list;
    list.setDrive(QStringLiteral("d:"));
    QSignalSpy changes(&list, &QComboBox::currentIndexChanged);

    // A wheel turned over the list, without focus, changes nothing.
    list.show();
    // The list is shown but never focused, and each event is sent straight to it, so its wheel
    // handling must ignore both turns.
    for (const int delta : {120, 120}) { // towards c:
        QWheelEvent wheel(QPointF(5, 5), list.mapToGlobal(QPointF(5, 5)), {}, {0, delta},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&list, &wheel);
    }
    EXPECT_EQ(list.Drive(), u"d: [IPOD]");

    // The player unplugged: the list is read again as it drops down, and still shows the
    // chosen drive as it was, among the drives that are there.
    auto drives = windowsPath::driveTable();
    // The new table keeps only c: and adds f:, so d: no longer exists.
    drives = {drives[0], {u'f', player.path(QStringLiteral("Notes")), {}, {}, {}}};
    windowsPath::setDriveTable(drives);
    list.showPopup();
    list.hidePopup();
    EXPECT_EQ(list.Drive(), u"d: [IPOD]");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(1), u"d: [IPOD]") << "kept in the order of the letters";
    EXPECT_EQ(changes.count(), 0);

    // Once the user picks another drive, the one that has gone leaves the list.
    list.setCurrentIndex(2);
    EXPECT_EQ(changes.count(), 1);
    list.showPopup();
    list.hidePopup();
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Drive(), u"f:");
}

// ---- Start-up and the settings panel ----

class SettingsTest : public MainWindowTest {
protected:
    PlayerDrive m_player;
    // The pinned C locale fixes how numbers in the free-space line are formatted.
    PinnedLocale m_locale{QLocale::c()};

    // Returns the five boxes in the order txtDrvOutput, txtiPodDB, txtNotes, txtDevice,
    // txtStartup, matching the defaults list below.
    QStringList boxes() {
        frmMain &w = window();
        return {w.txtDrvOutput->text(), w.txtiPodDB->text(), w.txtNotes->text(),
                w.txtDevice->text(), w.txtStartup->text()};
    }
    // The panel counts as opening when its slide timer runs and it is not hidden.
    bool settingsPanelOpening() {
        return window().tmrSettings->isActive() && !window().picSettings->isHidden();
    }
};

TEST_F(SettingsTest, StartUpFromWhatIsStored) {
    const QStringList defaults = {QStringLiteral("c:"), QStringLiteral("\\iPod_Control\\"),
                                  QStringLiteral("\\Notes\\Quillsong\\"),
                                  QStringLiteral("\\iPod_Control\\Device\\"), QStringLiteral("1")};
    struct Case {
        const char *name;
        std::map<const char *, QString> stored;
        QStringList boxes; // empty: the defaults
        bool ticked;
        QString drive;
    };
    // "yes" is not "0", so it stays in the box and the box is ticked. A stored empty folder takes
    // its default, and D: shows as d:. An absent drive stays in the box while the list falls back
    // to c:.
    const Case cases[] = {
        {"first start", {}, {}, true, QStringLiteral("c:")},
        {"flag 0", {{"Startup", QStringLiteral("0")}}, {}, false, QStringLiteral("c:")},
        {"flag 1", {{"startup", QStringLiteral("1")}}, {}, true, QStringLiteral("c:")},
        {"other flag",
         {{"STARTUP", QStringLiteral("yes")}},
         {defaults[0], defaults[1], defaults[2], defaults[3], QStringLiteral("yes")},
         true,
         QStringLiteral("c:")},
        {"empty stored folder and a present drive with a label",
         {{"iPodDrive", QStringLiteral("D:")},
          {"iPodDB", QString()},
          {"iQuillsong", QStringLiteral("Lyrics")}},
         {QStringLiteral("d:"), defaults[1], QStringLiteral("Lyrics"), defaults[3], defaults[4]},
         true,
         QStringLiteral("d: [IPOD]")},
        {"absent drive",
         {{"iPodDrive", QStringLiteral("q:")}},
         {QStringLiteral("q:"), defaults[1], defaults[2], defaults[3], defaults[4]},
         true,
         QStringLiteral("c:")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own configuration folder, and the window is rebuilt after the values
        // are written so that start-up reads them.
        TempConfig config;
        for (const auto &[name, value] : c.stored)
            modReg::WriteRegString(key(name), value);
        const bool storedAnything = QFile::exists(configFile(config));
        m_window.reset();
        frmMain &w = window();

        QStringList expected = c.boxes.isEmpty() ? defaults : c.boxes;
        if (!c.ticked)
            expected[4] = QStringLiteral("0");
        EXPECT_EQ(boxes(), expected);
        EXPECT_EQ(w.chkStartup->isChecked(), c.ticked);
        // Start-up opens the settings panel only when the startup box is unticked.
        EXPECT_EQ(settingsPanelOpening(), !c.ticked);
        EXPECT_EQ(w.drv1->Drive(), c.drive);
        // Start-up also sets the grid headers and the free-space line of the drive it chose.
        EXPECT_EQ(w.lstFiles->TextMatrix(0, 0), u"Artist");
        EXPECT_EQ(w.lstFiles->TextMatrix(0, 1), u"Title");
        EXPECT_EQ(w.lblDiskInfo->text(), freeSpaceLine(w.kwDrive1->DriveSpaceFree()));
        EXPECT_EQ(QFile::exists(configFile(config)), storedAnything) << "start-up writes nothing";
        for (const auto &[name, value] : c.stored)
            EXPECT_EQ(modReg::ReadRegString(key(name)), value) << "stays as stored until a Close";
    }
}

TEST_F(SettingsTest, StartsWhateverTheSettingsFileHolds) {
    // A key of lists nested deep enough to overflow the stack where it is decoded, and a folder
    // value of serialised data, which is no text and so takes its default.
    ASSERT_TRUE(QDir().mkpath(m_config.path() + QStringLiteral("/Orvanta")));
    QFile file(configFile(m_config));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\niPodDrive=d:\niPodDB=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x2\\0x)\n"
               "zzz=" +
               nestedListsValue(50'000) + "\niQuillsong=\\\\Lyrics\\\\\n");
    file.close();

    window();
    EXPECT_EQ(boxes(),
              QStringList({QStringLiteral("d:"), QStringLiteral("\\iPod_Control\\"),
                           QStringLiteral("\\Lyrics\\"), QStringLiteral("\\iPod_Control\\Device\\"),
                           QStringLiteral("1")}));
}

TEST_F(SettingsTest, FreeSpaceLineOfTheStoredDrive) {
    modReg::WriteRegString(key("iPodDrive"), QStringLiteral("d:"));
    frmMain &w = window();
    EXPECT_GT(w.kwDrive1->DriveSpaceFree(), 0);
    EXPECT_EQ(w.lblDiskInfo->text(), freeSpaceLine(w.kwDrive1->DriveSpaceFree()));
    // With the C locale pinned, the free-space number is grouped with commas.
    EXPECT_TRUE(w.lblDiskInfo->text().contains(u','));

    m_window.reset();
    modReg::WriteRegString(key("iPodDrive"), QStringLiteral("q:"));
    // An absent drive reads zero free space, which gives the zero line.
    EXPECT_EQ(window().lblDiskInfo->text(), u"0 Bytes left on iPod");
}

TEST_F(SettingsTest, CloseStoresTheFiveValuesAndCreatesTheLyricsFolder) {
    frmMain &w = window();
    w.drv1->setDrive(QStringLiteral("d"));
    w.txtiPodDB->setText(QString());
    w.chkStartup->setChecked(false);
    w.cmdCloseSettings_Click();

    // Close creates the notes folder on the chosen drive, releases the file-system object and
    // starts the closing slide.
    EXPECT_TRUE(QFileInfo(m_player.path(QStringLiteral("Notes/Quillsong"))).isDir());
    EXPECT_FALSE(w.fso.held());
    EXPECT_TRUE(w.tmrclose->isActive());
    // The emptied value is stored as empty, and the unticked box stores startup as 0.
    const std::pair<const char *, QString> stored[] = {
        {"iPodDrive", QStringLiteral("d:")},
        {"iPodDB", QString()},
        {"iQuillsong", QStringLiteral("\\Notes\\Quillsong\\")},
        {"iPodDevice", QStringLiteral("\\iPod_Control\\Device\\")},
        {"startup", QStringLiteral("0")},
    };
    for (const auto &[name, value] : stored)
        EXPECT_EQ(modReg::ReadRegString(key(name)), value) << name;

    // The next start: the emptied folder takes its default again, the panel opens.
    m_window.reset();
    EXPECT_EQ(window().txtiPodDB->text(), u"\\iPod_Control\\");
    EXPECT_EQ(window().txtDrvOutput->text(), u"d:");
    // The panel opens because startup was stored as 0.
    EXPECT_TRUE(settingsPanelOpening());
}

TEST_F(SettingsTest, CloseCreatesOneFolderOnlyAndGoesOnWhenItCannot) {
    frmMain &w = window();
    w.txtDrvOutput->setText(QStringLiteral("d:"));
    w.txtNotes->setText(QStringLiteral("\\Missing\\Quillsong\\"));
    w.cmdCloseSettings_Click();
    // Only the last folder of the path is created, so with \Missing absent nothing is made; the
    // value is still stored and closing goes on without a message.
    EXPECT_FALSE(QFileInfo::exists(m_player.path(QStringLiteral("Missing"))));
    EXPECT_EQ(modReg::ReadRegString(key("iQuillsong")), u"\\Missing\\Quillsong\\");
    EXPECT_TRUE(w.tmrclose->isActive());
    EXPECT_TRUE(m_dialogs.messages.empty());

    // A folder typed without backslashes joins the drive as it stands.
    w.txtNotes->setText(QStringLiteral("Flat"));
    w.cmdCloseSettings_Click();
    // "Flat" is joined to d: as it stands, giving a folder at the drive's root.
    EXPECT_TRUE(QFileInfo(m_player.path(QStringLiteral("Flat"))).isDir());
}

TEST_F(SettingsTest, CloseWithAnUnwritableSettingsFileLeavesTheProgramRunning) {
    ASSERT_TRUE(QDir().mkpath(configFile(m_config)));
    frmMain &w = window();
    EXPECT_EQ(boxes()[0], u"c:");
    // The settings file is a folder, so no value can be stored, yet closing must still start the
    // slide and must not end the program.
    w.cmdCloseSettings_Click();
    EXPECT_TRUE(w.tmrclose->isActive());
    EXPECT_EQ(m_endings, 0);
}

TEST_F(SettingsTest, PickingADriveChangesTheDriveSettingOnly) {
    frmMain &w = window();
    const QString line = w.lblDiskInfo->text();
    // Setting the index as a user would copies the drive to its box only; the free-space line,
    // kwDrive1 and the settings file stay as they were.
    w.drv1->setCurrentIndex(1); // as the user picks it
    EXPECT_EQ(w.txtDrvOutput->text(), u"d:");
    EXPECT_EQ(w.lblDiskInfo->text(), line);
    EXPECT_EQ(w.kwDrive1->Drive(), u"c:");
    EXPECT_FALSE(QFile::exists(configFile(m_config)));

    // The startup checkbox writes 0 or 1 into its box at once.
    w.chkStartup->setChecked(false);
    EXPECT_EQ(w.txtStartup->text(), u"0");
    w.chkStartup->setChecked(true);
    EXPECT_EQ(w.txtStartup->text(), u"1");
}
