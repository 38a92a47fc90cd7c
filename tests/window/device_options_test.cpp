/*
 * Tests the device options: each row of deviceFlags links a checkbox on the main window to a flag
 * file in the player's device folder. Ticking a box writes its file empty, clearing a box deletes
 * the file, and at start-up a box is ticked when its file exists, after which the file is emptied.
 * The fixture stores d: as the player drive before the window is built, and PlayerDrive provides
 * the player folder behind it.
 */
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "main_window/device_options.h"
#include "main_window/settings.h"
#include "support/system/player_drive.h"
#include "support/window/main_window_fixture.h"

class DeviceOptionsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Written before any test calls window(), so the main window reads d: as the player drive
        // when it starts up.
        modReg::WriteRegString(settingsKey + QStringLiteral("iPodDrive"), QStringLiteral("d:"));
    }
    // Local path of a flag file in the default device folder.
    QString flag(const char *name) const {
        return m_player.path(QStringLiteral("iPod_Control/Device/") + QLatin1String(name));
    }
    PlayerDrive m_player;
};

TEST_F(DeviceOptionsTest, EachBoxCreatesItsFlagFileEmptyAndDeletesIt) {
    frmMain &w = window();
    // Each row reaches its box through a member pointer (w.*row.box) and names the file that box
    // controls.
    for (const DeviceFlag &row : deviceFlags) {
        SCOPED_TRACE(row.fileName);
        QCheckBox *box = w.*row.box;
        // The file starts out with content, so ticking has to empty it to zero bytes rather than
        // just leave it in place.
        m_player.writeFile(QStringLiteral("iPod_Control/Device/") + QLatin1String(row.fileName),
                           "held data");
        box->setChecked(true);
        EXPECT_TRUE(QFileInfo(flag(row.fileName)).isFile());
        EXPECT_EQ(QFileInfo(flag(row.fileName)).size(), 0);
        box->setChecked(false);
        EXPECT_FALSE(QFileInfo::exists(flag(row.fileName)));
        // Ticking after a clear creates the file again, empty.
        box->setChecked(true);
        EXPECT_EQ(QFileInfo(flag(row.fileName)).size(), 0);
    }
    // No step in the loop may bring up a message box.
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(DeviceOptionsTest, AFileThatCannotBeMadeOrRemovedLeavesTheBoxAsSet) {
    frmMain &w = window();
    // Clearing a box whose file does not exist is accepted quietly.
    w.chkDeepSleep->setChecked(false); // no file to delete
    EXPECT_FALSE(w.chkDeepSleep->isChecked());

    // A read-only flag file is not deleted.
    m_player.writeFile(QStringLiteral("iPod_Control/Device/_short_deepsleep"), {});
    w.chkDeepSleep->setChecked(true);
    // Made read-only before the clear, so the file cannot be deleted: the box still shows the
    // clear, but the file stays on disk.
    QFile::setPermissions(flag("_short_deepsleep"), QFile::ReadOwner);
    w.chkDeepSleep->setChecked(false);
    EXPECT_FALSE(w.chkDeepSleep->isChecked());
    EXPECT_TRUE(QFileInfo::exists(flag("_short_deepsleep")));

    // The player not connected: nothing is created, the box stays ticked.
    w.txtDrvOutput->setText(QStringLiteral("q:"));
    // txtDrvOutput now names q:, a letter with no drive behind it. Ticking creates nothing, the
    // box stays ticked, and no message is shown.
    w.chkVoltage->setChecked(true);
    EXPECT_TRUE(w.chkVoltage->isChecked());
    EXPECT_FALSE(QFileInfo::exists(flag("_show_voltage")));
    EXPECT_TRUE(m_dialogs.messages.empty());
}

// The device folder typed in txtDevice counts from the next click, so the flag file goes into
// Notes and not into the default folder.
TEST_F(DeviceOptionsTest, TheFolderTypedOnTheSettingsPanelCountsAtTheNextClick) {
    frmMain &w = window();
    w.txtDevice->setText(QStringLiteral("\\Notes\\"));
    w.chkDiskSpin->setChecked(true);
    EXPECT_TRUE(QFileInfo::exists(m_player.path(QStringLiteral("Notes/_disable_cache"))));
    EXPECT_FALSE(QFileInfo::exists(flag("_disable_cache")));
}

// Only _disable_cache exists before start-up, so only its box is ticked, and its content is cut to
// zero bytes.
TEST_F(DeviceOptionsTest, StartUpTicksTheBoxesWhoseFlagFilesExistAndEmptiesThem) {
    m_player.writeFile(QStringLiteral("iPod_Control/Device/_disable_cache"), "content");
    frmMain &w = window();
    EXPECT_FALSE(w.chkVoltage->isChecked());
    EXPECT_FALSE(w.chkDeepSleep->isChecked());
    EXPECT_TRUE(w.chkDiskSpin->isChecked());
    EXPECT_EQ(QFileInfo(flag("_disable_cache")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(flag("_show_voltage")));
    EXPECT_FALSE(QFileInfo::exists(flag("_short_deepsleep")));
}

// A read-only flag file still ticks its box at start-up, but it cannot be emptied, so it keeps its
// content.
TEST_F(DeviceOptionsTest, StartUpWithAReadOnlyFlagFileTicksItAndKeepsIt) {
    m_player.writeFile(QStringLiteral("iPod_Control/Device/_show_voltage"), "kept");
    QFile::setPermissions(flag("_show_voltage"), QFile::ReadOwner);
    frmMain &w = window();
    EXPECT_TRUE(w.chkVoltage->isChecked());
    EXPECT_EQ(m_player.readFile(QStringLiteral("iPod_Control/Device/_show_voltage")), "kept");
}

// Without the device folder no box is ticked, and txtDevice still shows the default folder.
TEST_F(DeviceOptionsTest, StartUpWithoutTheDeviceFolderTicksNothing) {
    QDir(m_player.path(QStringLiteral("iPod_Control/Device"))).removeRecursively();
    frmMain &w = window();
    for (const DeviceFlag &row : deviceFlags)
        EXPECT_FALSE((w.*row.box)->isChecked()) << row.fileName;
    EXPECT_EQ(w.txtDevice->text(), u"\\iPod_Control\\Device\\");
}
