#pragma once

#include <functional>
#include <set>

#include <QString>
#include <QStringList>

#include "system/files/directory_search.h"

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
