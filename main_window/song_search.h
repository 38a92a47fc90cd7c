#pragma once

#include <functional>
#include <set>

#include <QString>
#include <QStringList>

#include "platform/directory_search.h"

// The part of `OriginalStr` before its first NUL; `OriginalStr` is cut the same way.
QString StripNulls(QString &OriginalStr);

// The folder a listing searches: the drive setting and the database folder joined as they stand.
QString searchFolder(const QString &drive, const QString &databaseFolder);

// Ends `path` with a backslash when it lacks one (an empty path becomes "\").
void addTrailingBackslash(QString &path);

// One listing's recursive search: each folder's own matches first, then the tree below each
// sub-folder in the order found. No folder is searched twice in one listing, so a link that
// loops back cannot hang it.
class SongWalk {
public:
    // `addRow` takes each match's full path; `turnEventLoop` runs once per sub-folder found.
    SongWalk(std::function<void(const QString &)> addRow, std::function<void()> turnEventLoop);

    void FindFilesAPI(QString &path, const QString &SearchStr);

private:
    bool firstSearchOf(const QString &path);
    void folderPass(const QString &path, QStringList &subFolders);
    void filePass(const QString &path, const QString &SearchStr);

    std::function<void(const QString &)> m_addRow;
    std::function<void()> m_turnEventLoop;
    std::set<FolderIdentity> m_searched;
};
