/*
 * Builds the song list. frmMain::cmdListSongs_Click clears the grid, writes its header row and
 * hands a SongWalk the folder from searchFolder, with the pattern "*.mp3". SongWalk::FindFilesAPI
 * searches each folder in two passes over the directory search: folderPass gathers the names of
 * sub-folders, and filePass hands each matching path to the addRow callback. Each sub-folder is
 * then searched the same way. m_searched is shared by the whole recursive walk and records each
 * folder's identity, so a folder reached a second time is skipped. The click's addRow adds each
 * match as a grid row and also passes it to a read-ahead.
 */
#include "main_window/song_search.h"

#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QLineEdit>

#include "controls/dialogs.h"
#include "controls/song_grid.h"
#include "core/search_folder.h"
#include "core/skip_steps.h"
#include "main_window/frm_main.h"
#include "main_window/wait_window.h"
#include "system/files/tail_read_ahead.h"

namespace {

bool isDotEntry(const QString &name) {
    return name == u"." || name == u"..";
}

} // namespace

SongWalk::SongWalk(std::function<void(const QString &)> addRow, std::function<void()> turnEventLoop)
    : m_addRow(std::move(addRow)), m_turnEventLoop(std::move(turnEventLoop)) {
}

// path is taken by reference and goes through addTrailingBackslash before the passes append names
// straight after it.
void SongWalk::FindFilesAPI(QString &path, const QString &SearchStr) {
    tryStep([&] { addTrailingBackslash(path); });
    // A folder whose identity is already in m_searched ends the call here, before either pass.
    if (!firstSearchOf(path))
        return;
    // Sub-folder names are all collected, and the folder's search is closed, before any of them is
    // entered. So this folder's own matches reach addRow before anything found below it.
    QStringList subFolders;
    tryStep([&] { folderPass(path, subFolders); });
    tryStep([&] { filePass(path, SearchStr); });
    for (const QString &name : subFolders) {
        QString subFolder = path + name + u'\\';
        tryStep([&] { FindFilesAPI(subFolder, SearchStr); });
    }
}

// std::set::insert reports true only for an identity not yet present. The first call for a folder
// records it and returns true; later calls return false. A path with no readable identity returns
// true every time.
bool SongWalk::firstSearchOf(const QString &path) {
    const auto identity = folderIdentity(path);
    return !identity || m_searched.insert(*identity).second;
}

void SongWalk::folderPass(const QString &path, QStringList &subFolders) {
    WIN32_FIND_DATA found;
    // The pattern "*" lists every entry. A null search means the folder cannot be read or has no
    // entries, and the pass adds nothing.
    FindHandle search = FindFirstFile(path + u'*', found);
    if (!search)
        return;
    // Each entry's name is written over the one before, after the folder's path, in one
    // buffer for the whole folder.
    QString entryPath = path;
    do {
        QString name = StripNulls(found.cFileName);
        if (isDotEntry(name))
            continue;
        // The buffer is cut back to the folder before each name. With "c:\a\", the entry "x" gives
        // "c:\a\x", and the next entry "y" gives "c:\a\y" rather than "c:\a\xy".
        entryPath.truncate(path.size());
        entryPath.append(name);
        // An entry whose attributes cannot be read gets every bit set, including the directory
        // bit, so it is listed as a sub-folder as well.
        if (GetFileAttributes(entryPath) & FILE_ATTRIBUTE_DIRECTORY) {
            subFolders.append(name);
            // Runs once per sub-folder found, so the window keeps handling events during a long
            // walk.
            m_turnEventLoop();
        }
    } while (FindNextFile(*search, found));
    FindClose(search);
}

void SongWalk::filePass(const QString &path, const QString &SearchStr) {
    WIN32_FIND_DATA found;
    // This pass takes only the names matching SearchStr. The dot check still applies, because a
    // pattern such as "*" would also match "." and "..".
    FindHandle search = FindFirstFile(path + SearchStr, found);
    if (!search)
        return;
    do {
        const QString name = StripNulls(found.cFileName);
        if (!isDotEntry(name))
            tryStep([&] { m_addRow(path + name); });
    } while (FindNextFile(*search, found));
    FindClose(search);
}

// m_listing stays set for the whole listing, including while the walk turns the event loop.
void frmMain::cmdListSongs_Click() {
    // The search turns the event loop, where another click could start a second listing.
    if (m_listing)
        return;
    m_listing = true;
    std::unique_ptr<frmWait> wait;
    QString folder;
    // The file layer warms each file found, ahead of the tag pass, until the pass ends.
    std::optional<TailReadAhead> readAhead(std::in_place);
    // The callbacks capture lstFiles and readAhead by reference, so walk must not outlive this
    // call.
    SongWalk walk(
        [&](const QString &match) {
            lstFiles->AddItem(match);
            readAhead->add(match);
        },
        [] { QCoreApplication::processEvents(); });
    // Processing reads tags from the rows the walk added, so it comes after FindFilesAPI. The
    // read-ahead is released only after Processing. Widths, showing the grid and sorting come
    // last, once every row has its text.
    skipFailingSteps({
        [&] {
            wait = std::make_unique<frmWait>();
            wait->show();
        },
        [&] { lstFiles->Clear(); },
        [&] { lstFiles->setRows(1); },
        [&] { lstFiles->setTextMatrix(0, 0, QStringLiteral("Artist")); },
        [&] { lstFiles->setTextMatrix(0, 1, QStringLiteral("Title")); },
        [&] { dialogs().setHourglass(true); },
        [&] { folder = searchFolder(txtDrvOutput->text(), txtiPodDB->text()); },
        [&] { walk.FindFilesAPI(folder, QStringLiteral("*.mp3")); },
        [&] { dialogs().setHourglass(false); },
        [&] { Processing(); },
        [&] { readAhead.reset(); },
        [&] { lstFiles->setColWidth(0, 1500); },
        [&] { lstFiles->setColWidth(1, 1500); },
        [&] { lstFiles->show(); },
        [&] { wait->hide(); },
        [&] { wait->close(); },
        [&] { wait.reset(); },
        [&] { lstFiles->setCol(0); },
        [&] { lstFiles->setSort(1); },
    });
    // Cleared only after every step, so a click made during the listing changes nothing.
    m_listing = false;
}

void frmMain::imgList_Click() {
    cmdListSongs_Click();
}
