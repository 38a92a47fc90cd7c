#include "main_window/note_saver.h"

#include <cerrno>

#include <sys/stat.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>

#include "drive_info/kw_drive.h"
#include "main_window/frm_main.h"
#include "main_window/note_box.h"
#include "main_window/settings.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/mouse_label.h"
#include "platform/skip_steps.h"
#include "platform/vb_error.h"
#include "platform/windows_path.h"

namespace {

// The error of the call that just failed; errno is cleared before each call so that a failure
// Qt finds without the OS (nothing to blame) is not read from an older call.
VbError lastError() {
    return errno != 0 ? VbError::fromErrno(errno) : VbError(ErrorNumber::DeviceIoError);
}

// Writes the note whole beside the file it replaces and puts it in place only once complete,
// so a failed save leaves the earlier note as it was and no part of the new one behind. Where
// the folder takes no new file, the file itself is written, as a plain replacement would be.
void writeNote(const QString &Filename, const QByteArray &bytes) {
    const auto resolved = windowsPath::resolve(Filename);
    if (!resolved)
        throw VbError(ErrorNumber::PathNotFound);
    const QByteArray local = resolved->toLocal8Bit();
    struct stat status {};
    if (::stat(local.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            throw VbError::fromErrno(EISDIR);
        // A read-only note stays as it is, as with any other write-protected file.
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw VbError(ErrorNumber::PermissionDenied);
    }

    QSaveFile file(*resolved);
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw lastError();
    errno = 0;
    if (file.write(bytes) != bytes.size())
        throw lastError();
    errno = 0;
    if (!file.commit())
        throw lastError();
}

} // namespace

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
        writeNote(Filename, codePage::fromUnicode(TextToSave + QStringLiteral("\r\n")));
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
