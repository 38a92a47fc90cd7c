#include "main_window/settings.h"

#include <QCheckBox>
#include <QLineEdit>

#include "controls/drive_list_box.h"
#include "controls/mouse_label.h"
#include "controls/song_grid.h"
#include "core/free_space_line.h"
#include "core/skip_steps.h"
#include "drive_info/kw_drive.h"
#include "main_window/device_options.h"
#include "main_window/frm_main.h"
#include "system/registry.h"

namespace modReg {

QString ReadRegString(const QString &path) {
    QString value;
    tryStep([&] { value = RegistryShell().RegRead(path).toString(); });
    return value;
}

void WriteRegString(const QString &path, const QString &value) {
    tryStep([&] { RegistryShell().RegWrite(path, value); });
}

void WriteRegDword(const QString &path, qint16 value) {
    tryStep([&] { RegistryShell().RegWrite(path, value, QStringLiteral("REG_DWORD")); });
}

void DeleteRegValue(const QString &path) {
    tryStep([&] { RegistryShell().RegDelete(path); });
}

} // namespace modReg

const QString settingsKey = QStringLiteral("HKCU\\Software\\Orvanta\\Quillsong\\");

const Setting settingsTable[5] = {
    {"iPodDrive", "iPodDrive", &frmMain::txtDrvOutput, "c:"},
    {"iPodDB", "iPodDB", &frmMain::txtiPodDB, "\\iPod_Control\\"},
    {"iQuillsong", "iQuillsong", &frmMain::txtNotes, "\\Notes\\Quillsong\\"},
    {"iPodDevice", "iPodDevice", &frmMain::txtDevice, "\\iPod_Control\\Device\\"},
    {"startup", "Startup", &frmMain::txtStartup, "1"},
};

void frmMain::Form_Load() {
    // 1. The stored settings, as read; a missing one leaves its box empty for now.
    for (const Setting &setting : settingsTable)
        (this->*setting.box)
            ->setText(modReg::ReadRegString(settingsKey + QLatin1String(setting.readName)));

    // 2. "Save settings:" from the stored flag; any other text leaves it ticked.
    if (txtStartup->text() == u"0")
        chkStartup->setChecked(false);
    if (txtStartup->text() == u"1")
        chkStartup->setChecked(true);

    // 3. From here on a failing step is skipped.
    skipFailingSteps({
        // 4. The stored drive, before any default: an absent one leaves the list as it is.
        [&] { drv1->setDrive(txtDrvOutput->text()); },
        // 5. The defaults, where a box is empty.
        [&] {
            for (const Setting &setting : settingsTable) {
                QLineEdit *box = this->*setting.box;
                if (box->text().isEmpty())
                    box->setText(QLatin1String(setting.defaultText));
            }
        },
        // 6. The song grid's headings.
        [&] {
            lstFiles->setTextMatrix(0, 0, QStringLiteral("Artist"));
            lstFiles->setTextMatrix(0, 1, QStringLiteral("Title"));
        },
        // 7. The free space on the player.
        [&] { kwDrive1->GetInfo(txtDrvOutput->text()); },
        [&] { lblDiskInfo->setText(freeSpaceLine(kwDrive1->DriveSpaceFree())); },
        // 8. Each device option whose flag file exists is ticked, which writes it again, empty.
        [&] {
            for (const DeviceFlag &flag : deviceFlags) {
                tryStep([&] {
                    if (fso->FileExists(txtDrvOutput->text() + txtDevice->text() +
                                        QLatin1String(flag.fileName)))
                        (this->*flag.box)->setChecked(true);
                });
            }
        },
        // 9. With "Save settings:" clear the settings panel opens.
        [&] {
            if (!chkStartup->isChecked())
                cmdSettings_Click();
        },
    });
}

void frmMain::cmdCloseSettings_Click() {
    skipFailingSteps({
        // 1. The lyrics folder, that one folder only.
        [&] {
            const QString lyricsFolder = txtDrvOutput->text() + txtNotes->text();
            if (!fso->FolderExists(lyricsFolder))
                fso->CreateFolder(lyricsFolder);
        },
        // 2.
        [&] { fso.release(); },
        // 3. All five values, whatever "Save settings:" shows.
        [&] {
            for (const Setting &setting : settingsTable)
                modReg::WriteRegString(settingsKey + QLatin1String(setting.writeName),
                                       (this->*setting.box)->text());
        },
        // 4.
        [&] { startSettingsClosingSlide(); },
    });
}

void frmMain::chkStartup_Click() {
    txtStartup->setText(chkStartup->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmMain::drv1_Change() {
    // The drive setting is the letter and colon alone, without the volume's label.
    skipFailingSteps({[&] { txtDrvOutput->setText(drv1->Drive().left(2)); }});
}
