#pragma once

#include <QString>

// The part of `OriginalStr` before its first NUL; `OriginalStr` is cut the same way.
QString StripNulls(QString &OriginalStr);

// The folder a listing searches: the drive setting and the database folder joined as they stand.
QString searchFolder(const QString &drive, const QString &databaseFolder);

// Ends `path` with a backslash when it lacks one (an empty path becomes "\").
void addTrailingBackslash(QString &path);
