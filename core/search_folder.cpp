/*
 * String helpers for search paths; StripNulls and addTrailingBackslash change the string they are
 * given in place.
 */
#include "core/search_folder.h"

QString StripNulls(QString &OriginalStr) {
    const qsizetype nul = OriginalStr.indexOf(QChar(u'\0'));
    if (nul >= 0)
        OriginalStr.truncate(nul);
    return OriginalStr;
}

QString searchFolder(const QString &drive, const QString &databaseFolder) {
    // Joined as they stand, with no separator added between them.
    return drive + databaseFolder;
}

void addTrailingBackslash(QString &path) {
    if (!path.endsWith(u'\\'))
        path += u'\\';
}
