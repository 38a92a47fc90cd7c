/*
 * Makes artist and title safe for a file name and joins them under the drive and lyrics folder.
 */
#include "core/note_name.h"

QString fileNameSafe(const QString &text) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = text;
    for (QChar &c : safe) {
        // Control characters below 0x20 and DEL also become "_", so a tab in a title is replaced
        // as well.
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
