#include "main_window/note_saver.h"

#include <QLineEdit>

#include "drive_info/kw_drive.h"
#include "main_window/frm_main.h"
#include "main_window/note_box.h"
#include "main_window/settings.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/mouse_label.h"
#include "platform/skip_steps.h"
#include "platform/vb_error.h"
#include "platform/whole_file_write.h"

QString fileNameSafe(const QString &text) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = text;
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            c = u'_';
    }
    return safe;
}

QString notePath(const QString &drive, const QString &lyricsFolder, const QString &artist,
                 const QString &title) {
    return drive + lyricsFolder + fileNameSafe(artist) + QStringLiteral(" - ") +
           fileNameSafe(title);
}

void frmMain::cmdsendtoipod_Click() {
    QString path;
    QString note;
    bool saved = false;
    skipFailingSteps({
        // 1. The name and the note as they stand at the click.
        [&] {
            path = notePath(txtDrvOutput->text(), txtNotes->text(), txtArtist->text(),
                            txtSong->text());
            note = RTB->text();
        },
        // 2.
        [&] { saved = SaveString(path, note); },
        // 3. and 4. The free space, whatever the save gave.
        [&] { kwDrive1->GetInfo(txtDrvOutput->text()); },
        [&] { lblDiskInfo->setText(freeSpaceLine(kwDrive1->DriveSpaceFree())); },
        // 5. A note that was not saved stays, so that it can be saved again.
        [&] {
            if (saved)
                RTB->setText(QString());
        },
    });
}

bool frmMain::SaveString(const QString &Filename, const QString &TextToSave) {
    try {
        writeWholeFile(Filename, codePage::fromUnicode(TextToSave + QStringLiteral("\r\n")));
    } catch (const VbError &error) {
        const bool known = error.number() == int(ErrorNumber::PathNotFound) ||
                           error.number() == int(ErrorNumber::FileAlreadyOpen);
        dialogs().messageBox(
            (known ? QStringLiteral("Error - ") : QStringLiteral("Unknown Error - ")) +
                error.description(),
            QStringLiteral("Error Saving"), Dialogs::Icon::Exclamation);
        return false;
    }
    dialogs().messageBox(QStringLiteral("Your Lyrics has been Saved to your iPod"),
                         QStringLiteral("Quillsong"), Dialogs::Icon::Information);
    return true;
}
