#pragma once

#include <QString>

// The artist or the title as part of a file name: each character that a Windows file name
// cannot hold (path separators, : * ? " < > |, control characters) becomes "_", so the note
// always lands directly in the lyrics folder.
QString fileNameSafe(const QString &text);

// The note file: drive + lyrics folder + artist + " - " + title, joined as they stand.
QString notePath(const QString &drive, const QString &lyricsFolder, const QString &artist,
                 const QString &title);
