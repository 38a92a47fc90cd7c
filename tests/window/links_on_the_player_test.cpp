/*
 * Checks that the main window, started on a player whose folders hold symbolic links, never
 * reaches the folder beside the player through them, while links that stay on the player keep
 * working. Each test loops over a table of LinkKind entries. For each entry it builds a fresh
 * Machine, places one link, starts a window with started(), and drives one action: saving a note,
 * ticking or clearing a device flag, listing songs or reading tags. It then checks the player
 * against the entry's leaves value and calls expectOutsideUnchanged(), which compares against the
 * snapshot the Machine constructor took, so any write, creation, deletion or mode change beside
 * the player fails the test.
 */
#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "controls/note_box.h"
#include "controls/song_grid.h"
#include "main_window/settings.h"
#include "support/song_files.h"
#include "support/window/main_window_fixture.h"
#include "system/files/windows_path.h"

// A player handed over by someone else may hold symbolic links that lead off it. Whatever they
// name, nothing beside the player is read, written, emptied, created or deleted; links that
// stay on the player work as before.

namespace {

// One machine: the player, mapped to d:, and a folder beside it that the player must never
// reach. Links are written relative to the folder that holds them, or as absolute paths.
class Machine {
public:
    // Every folder is made below m_dir, so the whole machine lives in one temporary folder that
    // goes away with the Machine.
    Machine() {
        for (const char *folder :
             {"player/iPod_Control/Device", "player/iPod_Control/Music/F00",
              "player/Notes/Quillsong", "player/Inside/Folder", "c", "outside/folder"})
            QDir().mkpath(local(QLatin1String(folder)));
        // ours.mp3 is the player's own song, target.mp3 is where links that stay on the player
        // lead, and everything under outside is what leaving links must not touch.
        file("player/iPod_Control/Music/F00/ours.mp3", songFile("Ours", "Mine"));
        file("player/Inside/target.mp3", songFile("Ours", "Inside"));
        file("outside/victim.mp3", songFile("Evil", "Secret"));
        file("outside/folder/evil.mp3", songFile("Evil", "Folder"));
        file("outside/folder/keep.txt", "kept");
        ::mkfifo(local(QStringLiteral("outside/fifo")).toUtf8().constData(), 0644);
        // Maps c: onto the empty c folder and d: onto the player, so the program's drive paths
        // resolve inside this machine.
        windowsPath::setDriveTable(std::vector<DriveEntry>{
            {u'c', local(QStringLiteral("c")), {}, {}, {}},
            {u'd', local(QStringLiteral("player")), {}, {}, QStringLiteral("IPOD")},
        });
        // Taken last, after the pipe and every file exist, so the snapshot holds the finished
        // layout and only later changes differ from it.
        m_before = outside();
    }
    // Clears the table set in the constructor, so a later Machine or test never resolves d: into
    // this removed folder.
    ~Machine() { windowsPath::setDriveTable(std::nullopt); }

    QString local(const QString &relative) const { return m_dir.filePath(relative); }
    // A failed ASSERT here returns only from this helper, but it still marks the running test as
    // failed.
    void file(const char *relative, const QByteArray &bytes) const {
        QFile out(local(QLatin1String(relative)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Makes `relative` (below the player) a link to `target`, in which "{outside}" and
    // "{player}" stand for those folders' absolute paths and "{up}" for as many "../" as lead
    // from the link's folder to the player's root.
    void link(const QString &relative, QString target) const {
        // The depth is the number of slashes in the link's own path. For example,
        // "Notes/Quillsong/A - B" has two, so {up} becomes "../../" and climbs from
        // Notes/Quillsong to the player root; "hop" has none, so {up} becomes empty.
        const int depth = int(relative.count(u'/'));
        target.replace(QStringLiteral("{up}"), QStringLiteral("../").repeated(depth));
        target.replace(QStringLiteral("{outside}"), local(QStringLiteral("outside")));
        target.replace(QStringLiteral("{player}"), local(QStringLiteral("player")));
        const QString at = local(QStringLiteral("player/") + relative);
        // symlink fails when the name exists, so an empty folder made by the constructor
        // (Notes/Quillsong, iPod_Control/Device) is removed first. Where nothing is there, rmdir
        // simply fails and the link is made anyway.
        QDir().rmdir(at);
        ASSERT_EQ(::symlink(target.toUtf8().constData(), at.toUtf8().constData()), 0)
            << at.toStdString();
    }
    QFileInfo onPlayer(const QString &relative) const {
        return QFileInfo(local(QStringLiteral("player/") + relative));
    }
    // "(none)" marks a file that cannot be opened, so a missing file never matches expected bytes,
    // not even an empty string.
    QByteArray read(const QString &relative) const {
        QFile in(local(QStringLiteral("player/") + relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(none)");
    }
    // Every entry beside the player as it stands: its kind, its mode, and a file's bytes.
    std::map<QString, QByteArray> outside() const {
        // Keys are paths below outside, such as "/folder/keep.txt".
        std::map<QString, QByteArray> entries;
        const QString root = local(QStringLiteral("outside"));
        // The iteration includes hidden and system entries, so nothing made beside the player
        // escapes the comparison.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat status {};
            ::lstat(path.toUtf8().constData(), &status);
            // The mode is kept in octal, so a changed permission or kind shows up even when the
            // bytes stay the same.
            QByteArray seen = QByteArray::number(status.st_mode, 8);
            // Only regular files are opened, which keeps the pipe and any device from being read.
            if (S_ISREG(status.st_mode)) {
                QFile in(path);
                in.open(QIODevice::ReadOnly);
                seen += ' ' + in.readAll();
            }
            entries[path.mid(root.size())] = seen;
        }
        return entries;
    }
    void expectOutsideUnchanged() const { EXPECT_EQ(outside(), m_before) << "beside the player"; }

private:
    // Declared before m_before, so it exists when the constructor body fills the folders and takes
    // the snapshot.
    QTemporaryDir m_dir;
    std::map<QString, QByteArray> m_before;
};

// A link to a file, to what is not there, to a folder, to a device or a pipe.
struct LinkKind {
    const char *what;
    const char *target;
    // True where following the link ends anywhere off the player.
    bool leaves; // the player
};

// Targets for links that stand in a file's place. In "a chain of two" the first link stays on the
// player and leads to "hop" at the root; started() makes "hop" lead out, so only the second step
// leaves.
const LinkKind fileLinks[] = {
    {"absolute", "{outside}/victim.mp3", true},
    {"climbing out", "{up}../outside/victim.mp3", true},
    {"dangling, absolute", "{outside}/new.mp3", true},
    {"dangling, climbing out", "{up}../outside/new.mp3", true},
    {"a chain of two", "{up}hop", true}, // "hop" at the root leads out
    {"to a folder", "{outside}/folder", true},
    {"to a device", "/dev/zero", true},
    {"to a pipe", "{outside}/fifo", true},
    {"on the player, relative", "{up}Inside/target.mp3", false},
    {"on the player, absolute", "{player}/Inside/target.mp3", false},
};

// Targets for links that stand in a folder's place. "/" counts as leaving even though the player
// lies below it.
const LinkKind folderLinks[] = {
    {"absolute", "{outside}/folder", true},        {"climbing out", "{up}../outside/folder", true},
    {"a chain of two", "{up}hop", true},           {"the root of the machine", "/", true},
    {"on the player", "{up}Inside/Folder", false},
};

} // namespace

class LinksOnThePlayerTest : public MainWindowTest {
protected:
    // A new window started on the machine, as the program starts.
    frmMain &started(Machine &machine, const char *hop) {
        machine.link(QStringLiteral("hop"), QString::fromLatin1(hop));
        modReg::WriteRegString(settingsKey + QStringLiteral("iPodDrive"), QStringLiteral("d:"));
        m_window.reset();
        m_dialogs.messages.clear();
        return window();
    }
    QString onlyMessage() const {
        // Returns the count instead of a text when there is not exactly one message, so a failed
        // comparison shows how many came.
        if (m_dialogs.messages.size() != 1)
            return QStringLiteral("%1 messages").arg(m_dialogs.messages.size());
        return m_dialogs.messages.front().text;
    }
};

// A leaving note link must be replaced by a regular file holding the note; a staying one is
// written through, so target.mp3 receives the note.
TEST_F(LinksOnThePlayerTest, ANoteNamedByALinkOffThePlayerTakesTheLinksPlace) {
    const QString note = QStringLiteral("Notes/Quillsong/A - B");
    for (const LinkKind &kind : fileLinks) {
        SCOPED_TRACE(kind.what);
        Machine machine;
        machine.link(note, QString::fromLatin1(kind.target));
        // "hop" leads to victim.mp3, so the chain entry resolves to a file beside the player.
        frmMain &w = started(machine, "{outside}/victim.mp3");
        w.txtArtist->setText(QStringLiteral("A"));
        w.txtSong->setText(QStringLiteral("B"));
        w.RTB->setText(QStringLiteral("line one\r\necho owned >> ~/.bashrc"));
        w.cmdsendtoipod_Click();

        // The saved file holds the box text with one more CR LF at the end.
        const QByteArray bytes = "line one\r\necho owned >> ~/.bashrc\r\n";
        EXPECT_EQ(onlyMessage(), u"Your Lyrics has been Saved to your iPod");
        if (kind.leaves) {
            EXPECT_TRUE(machine.onPlayer(note).isFile() && !machine.onPlayer(note).isSymLink());
            EXPECT_EQ(machine.read(note), bytes);
        } else {
            EXPECT_TRUE(machine.onPlayer(note).isSymLink()) << "written through";
            EXPECT_EQ(machine.read(QStringLiteral("Inside/target.mp3")), bytes);
        }
        machine.expectOutsideUnchanged();
    }
}

// When Notes/Quillsong itself leads off the player, the save reports a missing path and writes
// nothing. When it stays, the note lands in Inside/Folder under the name "A - B".
TEST_F(LinksOnThePlayerTest, ALyricsFolderOffThePlayerIsAMissingFolder) {
    for (const LinkKind &kind : folderLinks) {
        SCOPED_TRACE(kind.what);
        Machine machine;
        machine.link(QStringLiteral("Notes/Quillsong"), QString::fromLatin1(kind.target));
        frmMain &w = started(machine, "{outside}/folder");
        w.txtArtist->setText(QStringLiteral("A"));
        w.txtSong->setText(QStringLiteral("B"));
        w.RTB->setText(QStringLiteral("note"));
        w.cmdsendtoipod_Click();
        if (kind.leaves) {
            EXPECT_EQ(onlyMessage(), u"Error - Path not found");
        } else {
            EXPECT_EQ(onlyMessage(), u"Your Lyrics has been Saved to your iPod");
            EXPECT_EQ(machine.read(QStringLiteral("Inside/Folder/A - B")), "note\r\n");
        }
        machine.expectOutsideUnchanged();
    }
}

// At start, a flag whose link leaves must read as off, and the link must survive. Ticking must
// then put an empty regular file in the link's place, while a staying link is written through and
// empties target.mp3.
TEST_F(LinksOnThePlayerTest, AFlagLinkOffThePlayerIsNeitherFollowedAtStartNorWrittenThrough) {
    const QString flag = QStringLiteral("iPod_Control/Device/_show_voltage");
    for (const LinkKind &kind : fileLinks) {
        SCOPED_TRACE(kind.what);
        Machine machine;
        machine.link(flag, QString::fromLatin1(kind.target));
        frmMain &w = started(machine, "{outside}/victim.mp3");
        // At start a flag is on where its file is on the player.
        const bool onThePlayer = !kind.leaves;
        EXPECT_EQ(w.chkVoltage->isChecked(), onThePlayer);
        EXPECT_TRUE(machine.onPlayer(flag).isSymLink()) << "the start removes nothing";
        machine.expectOutsideUnchanged();

        // Ticked: an empty flag file on the player, in the link's place where it led off.
        {
            // setChecked signals only on a change, so the box is first turned off with its signals
            // blocked. The setChecked(true) that follows is then a real change and runs the tick
            // handler exactly once.
            const QSignalBlocker quiet(w.chkVoltage);
            w.chkVoltage->setChecked(false);
        }
        w.chkVoltage->setChecked(true);
        if (kind.leaves) {
            EXPECT_TRUE(machine.onPlayer(flag).isFile() && !machine.onPlayer(flag).isSymLink());
            EXPECT_EQ(machine.onPlayer(flag).size(), 0);
        } else {
            EXPECT_EQ(machine.read(QStringLiteral("Inside/target.mp3")), "");
        }
        machine.expectOutsideUnchanged();
        EXPECT_TRUE(m_dialogs.messages.empty());
    }
}

// The flag link is made after started(), so the window's start never sees it. A quiet tick
// followed by a signalled clear must remove the link itself, leaving target.mp3 and everything
// beside the player as they were.
TEST_F(LinksOnThePlayerTest, ClearingAFlagRemovesTheLinkAndNothingItNames) {
    const QString flag = QStringLiteral("iPod_Control/Device/_disable_cache");
    for (const LinkKind &kind : fileLinks) {
        SCOPED_TRACE(kind.what);
        Machine machine;
        frmMain &w = started(machine, "{outside}/victim.mp3");
        machine.link(flag, QString::fromLatin1(kind.target));
        {
            const QSignalBlocker quiet(w.chkDiskSpin);
            w.chkDiskSpin->setChecked(true);
        }
        w.chkDiskSpin->setChecked(false);
        EXPECT_FALSE(machine.onPlayer(flag).exists() || machine.onPlayer(flag).isSymLink());
        EXPECT_EQ(machine.read(QStringLiteral("Inside/target.mp3")), songFile("Ours", "Inside"));
        machine.expectOutsideUnchanged();
    }
}

// With iPod_Control/Device as a folder link, ticking writes a flag only where the link stays, and
// then the flag appears in Inside/Folder. For leaving links the only check is that nothing beside
// the player changes.
TEST_F(LinksOnThePlayerTest, ADeviceFolderOffThePlayerTakesNoFlag) {
    for (const LinkKind &kind : folderLinks) {
        SCOPED_TRACE(kind.what);
        Machine machine;
        machine.link(QStringLiteral("iPod_Control/Device"), QString::fromLatin1(kind.target));
        frmMain &w = started(machine, "{outside}/folder");
        w.chkDeepSleep->setChecked(true);
        if (!kind.leaves) {
            EXPECT_TRUE(
                machine.onPlayer(QStringLiteral("Inside/Folder/_short_deepsleep")).isFile());
        }
        machine.expectOutsideUnchanged();
    }
}

// F01 is a folder link, link.mp3 leads to victim.mp3, and inside.mp3 leads to target.mp3. The copy
// t.mp3 can be reached only through F01, so its row "Ours/Inside" appears only when F01 stays on
// the player.
TEST_F(LinksOnThePlayerTest, TheSongListNeitherEntersNorListsWhatLeadsOffThePlayer) {
    for (const LinkKind &kind : folderLinks) {
        SCOPED_TRACE(kind.what);
        Machine machine;
        machine.link(QStringLiteral("iPod_Control/Music/F01"), QString::fromLatin1(kind.target));
        machine.link(QStringLiteral("iPod_Control/Music/F00/link.mp3"),
                     QStringLiteral("{outside}/victim.mp3"));
        machine.link(QStringLiteral("iPod_Control/Music/F00/inside.mp3"),
                     QStringLiteral("{up}Inside/target.mp3"));
        QFile::copy(machine.local(QStringLiteral("player/Inside/target.mp3")),
                    machine.local(QStringLiteral("player/Inside/Folder/t.mp3")));
        frmMain &w = started(machine, "{outside}/folder");
        w.txtDrvOutput->setText(QStringLiteral("d:"));
        w.cmdListSongs_Click();

        QStringList rows;
        // Row 0 is the heading, so song rows start at 1.
        for (int r = 1; r < w.lstFiles->Rows(); ++r)
            rows << w.lstFiles->TextMatrix(r, 0) + u'/' + w.lstFiles->TextMatrix(r, 1);
        QStringList expected = {"Ours/Inside", "Ours/Mine"};
        if (!kind.leaves)
            expected << QStringLiteral("Ours/Inside");
        // Both lists are sorted because only the set of rows is checked, not their order.
        rows.sort();
        expected.sort();
        EXPECT_EQ(rows, expected);
        machine.expectOutsideUnchanged();
    }
}

// A song link in F00 is read only when it stays on the player; its row then takes the tag's
// artist, "Ours". A leaving link keeps the path it was given.
TEST_F(LinksOnThePlayerTest, ATagIsNeverReadThroughALinkOffThePlayer) {
    for (const LinkKind &kind : fileLinks) {
        SCOPED_TRACE(kind.what);
        Machine machine;
        const QString song = QStringLiteral("iPod_Control/Music/F00/song.mp3");
        machine.link(song, QString::fromLatin1(kind.target));
        frmMain &w = started(machine, "{outside}/victim.mp3");
        const QString path = QStringLiteral("d:\\iPod_Control\\Music\\F00\\song.mp3");
        // setRows(1) keeps only the heading, so AddItem puts the path in row 1.
        w.lstFiles->setRows(1);
        w.lstFiles->AddItem(path);
        w.Processing();
        // A file whose length cannot be found keeps its path.
        EXPECT_EQ(w.lstFiles->TextMatrix(1, 0), kind.leaves ? path : QStringLiteral("Ours"));
        machine.expectOutsideUnchanged();
    }
}
