#include <QLineEdit>

#include "controls/dialogs.h"
#include "controls/mouse_label.h"
#include "controls/note_box.h"
#include "core/code_page.h"
#include "core/free_space_line.h"
#include "core/note_name.h"
#include "core/skip_steps.h"
#include "core/vb_error.h"
#include "drive_info/kw_drive.h"
#include "main_window/frm_main.h"
#include "system/files/whole_file_write.h"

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
        // A folder that could not be flushed after the new note took the old one's place is no
        // failure: the note is there.
        writeWholeFile(Filename, codePage::fromUnicode(TextToSave + QStringLiteral("\r\n")));
    } catch (...) {
        // Whatever went wrong, the user hears of it.
        const VbError error = VbError::fromCaught();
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
