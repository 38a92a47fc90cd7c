/*
 * Tests the main window's save of the note box to a file named "artist - title" in the lyrics
 * folder on drive d:, started through cmdsendtoipod_Click. save() fills the artist, title and note
 * boxes first. NoteSaverTest works in a PlayerDrive folder and checks the single message shown,
 * the bytes written, the folder listing, whether the note box was cleared, and that the drive
 * label was refreshed. NoteSaveCasesTest runs one save against each of many prepared failures on a
 * tiny tmpfs and a FUSE-mounted FAT image, then checks that a following save succeeds. It first
 * reruns itself in a private mount namespace with the fault shim preloaded.
 */
#include <cstring>
#include <functional>

#include <dlfcn.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QStorageInfo>

#include "controls/mouse_label.h"
#include "controls/note_box.h"
#include "core/code_page.h"
#include "core/free_space_line.h"
#include "drive_info/kw_drive.h"
#include "main_window/settings.h"
#include "support/pinned_locale.h"
#include "support/system/player_drive.h"
#include "support/tiny_volume.h"
#include "support/volume_images.h"
#include "support/window/main_window_fixture.h"

namespace {

// Lines wrapped around a note's page. Their accented letters let the saved bytes show how the text
// is converted.
const QString opening =
    QStringLiteral("<A HREF=\"ipod:music?song=Glósóli&NowPlaying=true\">Play This Song</A>\r\n");
const QString closing =
    QStringLiteral("\r\n<A HREF=\"ipod:music?song=Glósóli&NowPlaying=false\">Stop This Song</A>");

} // namespace

class NoteSaverTest : public MainWindowTest {
protected:
    // Creates the lyrics folder the window saves into and stores d: as the drive setting, which
    // expectRefreshed then expects the drive control to hold.
    void SetUp() override {
        MainWindowTest::SetUp();
        QDir(m_player.path(QStringLiteral("Notes"))).mkdir(QStringLiteral("Quillsong"));
        modReg::WriteRegString(settingsKey + QStringLiteral("iPodDrive"), QStringLiteral("d:"));
    }
    // Fills the boxes as a fetch would, and clicks "Copy to iPod".
    void save(const QString &artist, const QString &title, const QString &note) {
        frmMain &w = window();
        w.txtArtist->setText(artist);
        w.txtSong->setText(title);
        w.RTB->setText(note);
        // A stale label lets expectRefreshed tell whether the save rewrote it. Clearing the
        // messages leaves lastMessage with only this save's.
        w.lblDiskInfo->setText(QStringLiteral("stale"));
        m_dialogs.messages.clear();
        w.cmdsendtoipod_Click();
    }
    // Folds the one message into "text|title|i" or "text|title|!", so a single compare checks all
    // three parts. Any other count returns "N messages", which never matches an expected message.
    QString lastMessage() const {
        if (m_dialogs.messages.size() != 1)
            return QStringLiteral("%1 messages").arg(m_dialogs.messages.size());
        const auto &m = m_dialogs.messages.front();
        return m.text + u'|' + m.title + u'|' +
               (m.icon == Dialogs::Icon::Information ? u'i' : u'!');
    }
    // Hidden entries are listed too, so a temporary file left behind by a save shows up.
    QStringList lyricsFolder() const {
        return QDir(m_player.path(QStringLiteral("Notes/Quillsong")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray note(const QString &name) const {
        return m_player.readFile(QStringLiteral("Notes/Quillsong/") + name);
    }
    // After every save, whether it succeeds or fails, the drive control must be on d: and the
    // label must show its free space.
    void expectRefreshed() {
        EXPECT_EQ(window().kwDrive1->Drive(), u"d:");
        EXPECT_EQ(window().lblDiskInfo->text(), freeSpaceLine(window().kwDrive1->DriveSpaceFree()));
    }

    PlayerDrive m_player;
    // Held for the fixture's lifetime, so text formatted during a test follows the C locale.
    PinnedLocale m_locale{QLocale::c()};
    const QString m_saved = QStringLiteral("Your Lyrics has been Saved to your iPod|Quillsong|i");
};

// The file name keeps the accented artist and title. The bytes are the text converted to the code
// page with a CR LF after the last line; the page's final letter comes out as "?".
TEST_F(NoteSaverTest, WritesTheNoteByteForByteAndClearsTheBox) {
    const QString page = QStringLiteral("Line one\r\nCafé – naïve 夜\r\n");
    save(QStringLiteral("Sigur Rós"), QStringLiteral("Glósóli"), opening + page + closing);
    EXPECT_EQ(lastMessage(), m_saved);
    EXPECT_EQ(lyricsFolder(), QStringList{QStringLiteral("Sigur Rós - Glósóli")});
    const QByteArray expected =
        "<A HREF=\"ipod:music?song=Gl\xf3s\xf3li&NowPlaying=true\">Play This Song</A>\r\n"
        "Line one\r\nCaf\xe9 \x96 na\xefve ?\r\n"
        "\r\n<A HREF=\"ipod:music?song=Gl\xf3s\xf3li&NowPlaying=false\">Stop This Song</A>\r\n";
    EXPECT_EQ(note(QStringLiteral("Sigur Rós - Glósóli")), expected);
    EXPECT_EQ(window().RTB->text(), QString());
    expectRefreshed();
}

// Empty artist and title still give the name " - ", and an empty note is saved as just CR LF. A
// second save under the same name replaces the file whole, so the shorter "second" leaves no tail
// of the longer first note.
TEST_F(NoteSaverTest, EmptyNoteEmptyNamesAndTheSameNameTwice) {
    save({}, {}, {});
    EXPECT_EQ(lastMessage(), m_saved);
    EXPECT_EQ(note(QStringLiteral(" - ")), "\r\n");

    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("first, and longer"));
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("second"));
    EXPECT_EQ(lastMessage(), m_saved);
    EXPECT_EQ(note(QStringLiteral("A - B")), "second\r\n");
    EXPECT_EQ(lyricsFolder(), (QStringList{QStringLiteral(" - "), QStringLiteral("A - B")}));
}

TEST_F(NoteSaverTest, UnsafeCharactersNeverLeaveTheLyricsFolder) {
    save(QStringLiteral("..\\..\\AC/DC"), QStringLiteral("What?* <Now>: \"|\""),
         QStringLiteral("x"));
    EXPECT_EQ(lastMessage(), m_saved);
    EXPECT_EQ(lyricsFolder(), QStringList{QStringLiteral(".._.._AC_DC - What__ _Now__ ___")});
}

// A folder that doesn't exist and the drive q: both report "Path not found". In each case the box
// keeps its note, the label is still refreshed, and nothing is written.
TEST_F(NoteSaverTest, MissingFolderOrDriveKeepsTheNote) {
    struct Case {
        const char *drive;
        const char *folder;
    };
    for (const Case &c : {Case{"d:", "\\Notes\\Missing\\"}, Case{"q:", "\\Notes\\Quillsong\\"}}) {
        SCOPED_TRACE(c.drive);
        // txtDrvOutput and txtNotes give the drive and folder that the save uses.
        window().txtDrvOutput->setText(QLatin1String(c.drive));
        window().txtNotes->setText(QLatin1String(c.folder));
        save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("the note"));
        EXPECT_EQ(lastMessage(), u"Error - Path not found|Error Saving|!");
        EXPECT_EQ(window().RTB->text(), u"the note");
        EXPECT_EQ(window().lblDiskInfo->text(), freeSpaceLine(window().kwDrive1->DriveSpaceFree()));
    }
    EXPECT_TRUE(lyricsFolder().isEmpty());
}

TEST_F(NoteSaverTest, AFolderOfTheNotesNameIsNotReplaced) {
    // A directory with the note's name stays in place, and the save reports an access error
    // instead.
    QDir(m_player.path(QStringLiteral("Notes/Quillsong"))).mkdir(QStringLiteral("A - B"));
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("the note"));
    EXPECT_EQ(lastMessage(), u"Unknown Error - Path/File access error|Error Saving|!");
    EXPECT_EQ(window().RTB->text(), u"the note");
}

TEST_F(NoteSaverTest, AReadOnlyNoteKeepsItsTextAndTheNextSaveSucceeds) {
    m_player.writeFile(QStringLiteral("Notes/Quillsong/A - B"), "earlier\r\n");
    const QString earlier = m_player.path(QStringLiteral("Notes/Quillsong/A - B"));
    // The note is made read-only for everyone. The save must then neither replace it nor leave a
    // second file beside it.
    QFile::setPermissions(earlier, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("new"));
    EXPECT_EQ(lastMessage(), u"Unknown Error - Permission denied|Error Saving|!");
    EXPECT_EQ(note(QStringLiteral("A - B")), "earlier\r\n");
    EXPECT_EQ(lyricsFolder(), QStringList{QStringLiteral("A - B")});
    EXPECT_EQ(window().RTB->text(), u"new");
    expectRefreshed();

    QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner);
    // Clicks directly rather than through save(), so the box still holds "new" and the messages
    // list isn't cleared; hence back().
    window().cmdsendtoipod_Click();
    EXPECT_EQ(m_dialogs.messages.back().text, u"Your Lyrics has been Saved to your iPod");
    EXPECT_EQ(note(QStringLiteral("A - B")), "new\r\n");
    EXPECT_EQ(QFile::permissions(earlier) & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the note replaced keeps its permissions";
    EXPECT_EQ(window().RTB->text(), QString());
}

TEST_F(NoteSaverTest, MemoryRunningOutIsReportedAndTheNoteKept) {
    // A note with a second name is written in place, its earlier bytes held meanwhile: a large
    // one, under a tight limit on the process's memory, cannot be held.
    const QString path = m_player.path(QStringLiteral("Notes/Quillsong/A - B"));
    // 256 MiB. resize on the freshly created file only extends its size, without writing that many
    // bytes.
    constexpr qint64 large = 256 << 20;
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.resize(large));
    }
    // The second hard link is what makes the save write in place.
    ASSERT_EQ(
        ::link(path.toUtf8().constData(), (path + QStringLiteral(" too")).toUtf8().constData()), 0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    // The first field of statm is the process's total size in pages, so times the page size it
    // gives bytes. The limit then allows just 64 MiB more, far short of the 256 MiB the earlier
    // bytes need.
    const qint64 held = statm.readAll().split(' ').front().toLongLong() * sysconf(_SC_PAGESIZE);
    rlimit before{};
    getrlimit(RLIMIT_AS, &before);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(held + (64 << 20));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("new"));
    // The limit is restored before any check runs, so a failed expectation can't leave the process
    // short of memory.
    setrlimit(RLIMIT_AS, &before);

    EXPECT_EQ(lastMessage(), u"Unknown Error - Out of memory|Error Saving|!");
    // The note keeps its full earlier size.
    EXPECT_EQ(QFileInfo(path).size(), large);
    EXPECT_EQ(window().RTB->text(), u"new");
}

TEST_F(NoteSaverTest, ATemporaryFileLeftByAKilledSaveGoesOnceItIsAMinuteOld) {
    const struct {
        const char *name;
        int age; // in seconds
        bool stays;
    } left[] = {
        {".quillsong-1x2y3z", 120, false}, {".quillsong-abc", 30, true},
        {".quillsong-ABC", 120, true},     {".quillsong-a.b", 120, true},
        {".quillsong-", 120, true},        {"quillsong-abc", 120, true},
    };
    QStringList staying{QStringLiteral("A - B")};
    for (const auto &file : left) {
        const QString name = QString::fromUtf8(file.name);
        m_player.writeFile(QStringLiteral("Notes/Quillsong/") + name, "half a note");
        QFile written(m_player.path(QStringLiteral("Notes/Quillsong/") + name));
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        // Backdates the modification time by the entry's age.
        ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(-file.age),
                                        QFileDevice::FileModificationTime));
        if (file.stays)
            staying.append(name);
    }
    QDir(m_player.path(QStringLiteral("Notes/Quillsong"))).mkdir(QStringLiteral(".quillsong-dir"));
    staying.append(QStringLiteral(".quillsong-dir"));
    staying.sort();

    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("the note"));
    EXPECT_EQ(lastMessage(), m_saved);
    QStringList listed = lyricsFolder();
    listed.sort();
    // Joined into one string so a failure prints both listings in full.
    EXPECT_EQ(listed.join(u'|').toStdString(), staying.join(u'|').toStdString());
}

// Each case a save can meet, on volumes of the test's own in a private mount namespace, with the
// I/O fault shim loaded: a 64 KiB tmpfs of at most 64 files, and a FAT32 image formatted as a
// Windows PC formats a player, mounted through FUSE as here, where the kernel cannot mount FAT.
class NoteSaveCasesTest : public NoteSaverTest {
protected:
    QString onVolume(const QString &relative) const { return m_root + u'/' + relative; }
    // Points drive d: at root through the drive table, so the window's save resolves there.
    void useVolume(const QString &root) {
        m_root = root;
        windowsPath::setDriveTable(std::vector<DriveEntry>{{u'd', root, {}, {}, {}}});
    }
    // Every file and link on the volume but the fillers, by its path there.
    QStringList files() const {
        QStringList found;
        // System also lists pipes, devices and dangling links, so any kind of entry a case leaves
        // is seen.
        QDirIterator it(m_root, QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(m_root).relativeFilePath(it.next());
            if (!path.startsWith(QStringLiteral("filler-")))
                found.append(path);
        }
        found.sort();
        return found;
    }
    // A file's bytes; never opens a pipe or a device, which could hold the test.
    QByteArray read(const QString &relative) const {
        QFile file(onVolume(relative));
        // "(none)" stands for anything that isn't a regular file, a missing one included, so every
        // expectation compares a single byte array.
        return QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                          : QByteArray("(none)");
    }
    void write(const QString &relative, const QByteArray &bytes) const {
        QFile file(onVolume(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void link(const char *target, const char *name) const {
        // The target is stored as given, so a relative target resolves from the link's folder.
        ASSERT_EQ(::symlink(target, onVolume(QString::fromUtf8(name)).toUtf8().constData()), 0);
    }
    // Files of `size` bytes in the volume's root until it takes no more.
    void fill(int size) {
        const QByteArray block(size, 'x');
        for (int i = 0;; ++i) {
            QFile filler(onVolume(QStringLiteral("filler-%1").arg(i)));
            // Unbuffered makes a short write show at the write itself. With size 0, each filler
            // uses an inode but no data, and the loop ends only when open fails, so it exhausts
            // inodes.
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
                filler.write(block) != block.size())
                return;
        }
    }
    void emptyFillers() {
        for (const QString &name : QDir(m_root).entryList({QStringLiteral("filler-*")}))
            QFile::remove(onVolume(name));
    }
    // Takes from the calling thread, or gives back, one of root's powers.
    static bool holdPower(int capability, bool hold) {
        // Version 3 takes two data structs. The power is changed in the first one's effective set
        // only, so it stays permitted and can be raised again later.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct sets[2]{};
        if (syscall(SYS_capget, &header, sets) != 0)
            return false;
        const std::uint32_t power = 1u << capability;
        sets[0].effective = hold ? sets[0].effective | power : sets[0].effective & ~power;
        return syscall(SYS_capset, &header, sets) == 0;
    }
    // Root's power to write where the permissions forbid it.
    static bool overridePermissions(bool override) { return holdPower(CAP_DAC_OVERRIDE, override); }
    // The next such call on the volume fails; "" disarms the shim.
    void failNext(const char *call, int error = EIO) const {
        using Arm = void (*)(const char *, const char *, int);
        // Found by name at run time, since the shim exists in the process only when preloaded.
        const auto arm = reinterpret_cast<Arm>(dlsym(RTLD_DEFAULT, "quillsongFailNext"));
        ASSERT_NE(arm, nullptr) << "the I/O fault shim is not loaded";
        arm(call, m_root.toUtf8().constData(), error);
    }

    QString m_root;
};

// Outside a mount namespace it makes the FAT image, hands the test to a run in a private namespace
// that mounts the image through FUSE with the shim preloaded, and returns. Inside, it builds each
// case on a fresh volume, saves, checks every outcome, and checks that the next save succeeds.
TEST_F(NoteSaveCasesTest, EachCaseTellsTheOutcomeAndKeepsTheNoteWholeAndNothingElse) {
    if (!inMountNamespace()) {
        QTemporaryDir dir;
        const QString why = makeFatImage(dir.filePath(QStringLiteral("fat.img")));
        if (!why.isEmpty())
            GTEST_SKIP() << "cannot make a FAT image here: " << why.toStdString();
        QDir(dir.path()).mkdir(QStringLiteral("fat"));
        passInMountNamespace(dir.path(), QStringLiteral("fusefat -o rw+ fat.img fat"),
                             {QStringLiteral("LD_PRELOAD=" QUILLSONG_IO_FAULT_SHIM)});
        return;
    }
    TinyVolume tiny(64, 64);
    ASSERT_TRUE(tiny.ok());
    const QString fat = mountedFolder() + QStringLiteral("/fat");
    // The FAT folder must be a mount root of its own; otherwise the FAT case wouldn't be writing
    // to a FAT volume.
    ASSERT_TRUE(QStorageInfo(fat).rootPath() == fat) << "the FAT image is not mounted";
    rlimit sizeLimit{};
    // Saved so that the file-size case can restore the limit.
    getrlimit(RLIMIT_FSIZE, &sizeLimit);
    // The default lyrics folder, which the cases that change the folder put back.
    const QString lyricsFolder = window().txtNotes->text();

    const QString note = QStringLiteral("Notes/Quillsong/A - B");
    // 30000 bytes with its CR LF. The full-volume sizes 29998, 98 and 39998 plus CR LF make the
    // new note the same size, smaller, and larger.
    const QByteArray earlier = QByteArray(29998, 'e') + "\r\n";
    enum Variants { Both, ExistingOnly, FreshOnly };
    struct Case {
        const char *name;
        Variants variants = Both;
        // The outcome when the note exists and when it does not: "" for saved, else the
        // error's description.
        const char *existing = "";
        const char *fresh = "";
        std::function<void()> before; // made before the earlier note is written
        std::function<void()> fault;  // made after it
        std::function<void()> undo;
        int size = 20000;                           // of the new note's text
        const char *file = "Notes/Quillsong/A - B"; // where the note's bytes end up
        std::function<void()> check;
        bool onFat = false;
    };
    const auto noteFolder = [&](const char *folder) {
        // Returns a step that points the save at another folder.
        return [&, folder] { window().txtNotes->setText(QString::fromUtf8(folder)); };
    };
    const auto lyricsFolderBack = [&] { window().txtNotes->setText(lyricsFolder); };
    const auto disarm = [&] { failNext(""); };
    const auto hardLink = [&] {
        ASSERT_EQ(::link(onVolume(note).toUtf8().constData(),
                         onVolume(QStringLiteral("Notes/Quillsong/other")).toUtf8().constData()),
                  0)
            << strerror(errno);
    };
    const auto hardLinkAndFail = [&](const char *call) {
        hardLink();
        failNext(call);
    };
    // Also takes or gives back the override power, since a root process would otherwise write into
    // the read-only folder anyway.
    const auto folderWritable = [&](bool writable) {
        QFile::Permissions permissions = QFile::ReadOwner | QFile::ExeOwner;
        if (writable)
            permissions |= QFile::WriteOwner;
        ASSERT_TRUE(
            QFile::setPermissions(onVolume(QStringLiteral("Notes/Quillsong")), permissions));
        ASSERT_TRUE(overridePermissions(writable));
    };
    // An access list that gives one more user the note.
    const QByteArray accessList = [] {
        QByteArray list("\x02\0\0\0", 4);
        const auto entry = [&](quint16 tag, quint16 permissions, quint32 id) {
            list.append(reinterpret_cast<const char *>(&tag), 2);
            list.append(reinterpret_cast<const char *>(&permissions), 2);
            list.append(reinterpret_cast<const char *>(&id), 4);
        };
        entry(0x01, 6, ~0u);  // owner
        entry(0x02, 6, 4242); // one more user
        entry(0x04, 4, ~0u);  // owning group
        entry(0x10, 6, ~0u);  // mask
        entry(0x20, 4, ~0u);  // others
        return list;
    }();
    // Checks the note's owner after the save.
    const auto ownerIs = [&](uid_t owner) {
        struct stat status {};
        ASSERT_EQ(::stat(onVolume(note).toUtf8().constData(), &status), 0);
        EXPECT_EQ(status.st_uid, owner);
    };
    // The note shared with a group the saving user is in (root is in every group here).
    const auto sharedWithGroup = [&] {
        ASSERT_EQ(::chown(onVolume(note).toUtf8().constData(), geteuid(), 4242), 0);
        ASSERT_EQ(::chmod(onVolume(note).toUtf8().constData(), 0660), 0);
    };
    // The note's group and its 0660 mode must survive the save.
    const auto stillShared = [&] {
        struct stat status {};
        ASSERT_EQ(::stat(onVolume(note).toUtf8().constData(), &status), 0);
        EXPECT_EQ(status.st_gid, 4242u);
        EXPECT_EQ(status.st_mode & 07777, 0660u);
    };
    const auto special = [&](const char *name, mode_t kind) {
        // Returns a step that makes a special file readable and writable by all, under the given
        // name.
        return [&, name, kind] {
            ASSERT_EQ(::mknod(onVolume(QString::fromUtf8(name)).toUtf8().constData(), kind | 0666,
                              makedev(1, 5)),
                      0)
                << strerror(errno);
        };
    };
    const auto noteGoes = [&] { QFile::remove(onVolume(note)); };

    // Descriptions a failed save reports. The table shows several asymmetries. A full volume
    // always fails a new note but an existing one only when the new text is larger, and a volume
    // without free inodes fails only a new note. A read-only folder also fails only a new note.
    // When the folder's flush fails after the rename, the save still counts as saved.
    const char *const diskFull = "Disk full";
    const char *const denied = "Permission denied";
    const char *const notFound = "Path not found";
    const char *const ioError = "Device I/O error";
    const char *const notAFile = "Path/File access error";
// GCC 12 takes a member left to its default in a designated initializer for a missing one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    const Case cases[] = {
        {.name = "full volume, a note of the same size",
         .fresh = diskFull,
         .fault = [&] { fill(4096); },
         .undo = [&] { emptyFillers(); },
         .size = 29998},
        {.name = "full volume, a smaller note",
         .fresh = diskFull,
         .fault = [&] { fill(4096); },
         .undo = [&] { emptyFillers(); },
         .size = 98},
        {.name = "full volume, a larger note",
         .existing = diskFull,
         .fresh = diskFull,
         .fault = [&] { fill(4096); },
         .undo = [&] { emptyFillers(); },
         .size = 39998},
        {.name = "no free inode",
         .fresh = diskFull,
         .fault = [&] { fill(0); },
         .undo = [&] { emptyFillers(); }},
        {.name = "file-size limit",
         .existing = diskFull,
         .fresh = diskFull,
         .fault =
             [&] {
                 // 4096 bytes is below the 20002 the note needs, so both variants fail as a full
                 // disk.
                 rlimit small = sizeLimit;
                 small.rlim_cur = 4096;
                 ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
             },
         .undo = [&] { setrlimit(RLIMIT_FSIZE, &sizeLimit); }},
        {.name = "read-only volume",
         .existing = denied,
         .fresh = denied,
         .fault = [&] { ASSERT_TRUE(tiny.setReadOnly(true)); },
         .undo = [&] { tiny.setReadOnly(false); }},
        {.name = "read-only note",
         .variants = ExistingOnly,
         .existing = denied,
         .fault = [&] { ASSERT_TRUE(QFile::setPermissions(onVolume(note), QFile::ReadOwner)); },
         .undo =
             [&] { QFile::setPermissions(onVolume(note), QFile::ReadOwner | QFile::WriteOwner); }},
        {.name = "read-only folder, writable note",
         .fresh = denied,
         .fault = [&] { folderWritable(false); },
         .undo = [&] { folderWritable(true); }},
        {.name = "missing folder",
         .existing = notFound,
         .fresh = notFound,
         .before = noteFolder("\\Notes\\Missing\\"),
         .undo = lyricsFolderBack},
        {.name = "folder that is a file",
         .existing = notFound,
         .fresh = notFound,
         .fault = noteFolder("\\Notes\\Quillsong\\A - B\\"),
         .undo = lyricsFolderBack},
        {.name = "note is a link beside its file, or a dangling one",
         .before = [&] { link("target", "Notes/Quillsong/A - B"); },
         .file = "Notes/Quillsong/target"},
        {.name = "note is a link into another folder",
         .before =
             [&] {
                 // The link's relative target leads out of the lyrics folder, and the bytes must
                 // land there.
                 QDir(m_root).mkdir(QStringLiteral("Notes/Elsewhere"));
                 link("../Elsewhere/target", "Notes/Quillsong/A - B");
             },
         .file = "Notes/Elsewhere/target"},
        {.name = "note with a second hard link",
         .variants = ExistingOnly,
         .fault = hardLink,
         .file = "Notes/Quillsong/other"},
        {.name = "note of another owner",
         .variants = ExistingOnly,
         .fault = [&] { ASSERT_EQ(::chown(onVolume(note).toUtf8().constData(), 4242, 4242), 0); },
         .check = [&] { ownerIs(4242); }},
        {.name = "note with an access list",
         .variants = ExistingOnly,
         .fault =
             [&] {
                 // The access list is written onto the existing note before the save.
                 ASSERT_EQ(::setxattr(onVolume(note).toUtf8().constData(),
                                      "system.posix_acl_access", accessList.constData(),
                                      accessList.size(), 0),
                           0);
             },
         .check =
             [&] {
                 // The access list must still be on the note after the save.
                 EXPECT_GT(::getxattr(onVolume(note).toUtf8().constData(),
                                      "system.posix_acl_access", nullptr, 0),
                           0);
             }},
        {.name = "I/O error on write",
         .existing = ioError,
         .fresh = ioError,
         .fault = [&] { failNext("write"); },
         .undo = disarm},
        {.name = "a write that takes nothing",
         .existing = ioError,
         .fresh = ioError,
         .fault = [&] { failNext("write", 0); },
         .undo = disarm},
        {.name = "I/O error on fsync",
         .existing = ioError,
         .fresh = ioError,
         .fault = [&] { failNext("fsync"); },
         .undo = disarm},
        {.name = "I/O error on close",
         .existing = ioError,
         .fresh = ioError,
         .fault = [&] { failNext("close"); },
         .undo = disarm},
        {.name = "I/O error on rename",
         .existing = ioError,
         .fresh = ioError,
         .fault = [&] { failNext("rename"); },
         .undo = disarm},
        {.name = "I/O error on write through a link, or a dangling one",
         .existing = ioError,
         .fresh = ioError,
         .before = [&] { link("target", "Notes/Quillsong/A - B"); },
         .fault = [&] { failNext("write"); },
         .undo = disarm,
         .file = "Notes/Quillsong/target"},
        {.name = "I/O error on write in place",
         .variants = ExistingOnly,
         .existing = ioError,
         .fault = [&] { hardLinkAndFail("write"); },
         .undo = disarm,
         .file = "Notes/Quillsong/other"},
        {.name = "I/O error on ftruncate in place",
         .variants = ExistingOnly,
         .existing = ioError,
         .fault = [&] { hardLinkAndFail("ftruncate"); },
         .undo = disarm,
         .file = "Notes/Quillsong/other"},
        {.name = "I/O error on fsync in place",
         .variants = ExistingOnly,
         .existing = ioError,
         .fault = [&] { hardLinkAndFail("fsync"); },
         .undo = disarm,
         .file = "Notes/Quillsong/other"},
        {.name = "I/O error on close in place",
         .variants = ExistingOnly,
         .existing = ioError,
         .fault = [&] { hardLinkAndFail("close"); },
         .undo = disarm,
         .file = "Notes/Quillsong/other"},
        {.name = "note shared with a group the user is in",
         .variants = ExistingOnly,
         .fault = sharedWithGroup,
         .check = stillShared},
        {.name = "note shared with a group the user cannot give a file",
         .variants = ExistingOnly,
         .fault =
             [&] {
                 // Without CAP_CHOWN a replacement file can't be given the note's group, yet the
                 // group and mode must still hold afterwards.
                 sharedWithGroup();
                 ASSERT_TRUE(holdPower(CAP_CHOWN, false));
             },
         .undo = [&] { holdPower(CAP_CHOWN, true); },
         .check = stillShared},
        {.name = "the note's name cannot be looked at",
         .existing = ioError,
         .fresh = ioError,
         .before = [&] { link("target", "Notes/Quillsong/A - B"); },
         .fault = [&] { failNext("look"); },
         .undo = disarm,
         .file = "Notes/Quillsong/target"},
        {.name = "the folder's flush fails after the rename, the disk full",
         .fault = [&] { failNext("fsync-folder", ENOSPC); },
         .undo = disarm},
        {.name = "the folder's flush fails after the rename, an I/O error",
         .fault = [&] { failNext("fsync-folder", EIO); },
         .undo = disarm},
        {.name = "note is a pipe",
         .variants = FreshOnly,
         .fresh = notAFile,
         .before = special("Notes/Quillsong/A - B", S_IFIFO),
         .undo = noteGoes},
        {.name = "note is a device",
         .variants = FreshOnly,
         .fresh = notAFile,
         .before = special("Notes/Quillsong/A - B", S_IFCHR),
         .undo = noteGoes},
        {.name = "note is a link to a pipe on the player",
         .variants = FreshOnly,
         .fresh = notAFile,
         .before =
             [&] {
                 // A link to a pipe is refused just like the pipe itself.
                 special("Notes/Quillsong/pipe", S_IFIFO)();
                 link("pipe", "Notes/Quillsong/A - B");
             },
         .undo = noteGoes},
        {.name = "FAT32 player, a new note, then the same note saved over itself", .onFat = true},
    };
#pragma GCC diagnostic pop

    const auto run = [](const std::function<void()> &step) {
        // Table steps left unset are skipped.
        if (step)
            step();
    };
    for (const Case &c : cases) {
        for (const bool exists : {false, true}) {
            // ExistingOnly cases skip the new-note run, and FreshOnly cases skip the run where the
            // note exists.
            if ((!exists && c.variants == ExistingOnly) || (exists && c.variants == FreshOnly))
                continue;
            SCOPED_TRACE(std::string(c.name) + (exists ? ", the note exists" : ", a new note"));
            useVolume(c.onFat ? fat : tiny.path());
            // Every run starts from an empty volume holding only the lyrics folder, so nothing
            // from the run before remains.
            QDir(m_root).removeRecursively();
            QDir(m_root).mkpath(QStringLiteral("Notes/Quillsong"));
            run(c.before);
            // A fatal assertion inside a step only returns from that lambda, so HasFatalFailure is
            // what stops the test here.
            ASSERT_FALSE(HasFatalFailure()) << "cannot make the case here";
            if (exists)
                write(note, earlier);
            run(c.fault);
            ASSERT_FALSE(HasFatalFailure()) << "cannot make the case here";
            // Listed after all setup, so the later compare sees only what the save changed.
            const QStringList filesBefore = files();
            const QString text(c.size, u'n');
            save(QStringLiteral("A"), QStringLiteral("B"), text);

            const char *outcome = exists ? c.existing : c.fresh;
            // An empty outcome means the save must succeed.
            const bool saved = *outcome == '\0';
            // A failure expects "Unknown Error - Disk full|Error Saving|!", except "Error - Path
            // not found|Error Saving|!", which has no "Unknown ".
            EXPECT_EQ(lastMessage(),
                      saved ? m_saved
                            : QStringLiteral("%1Error - %2|Error Saving|!")
                                  .arg(strcmp(outcome, "Path not found") == 0 ? "" : "Unknown ",
                                       QString::fromUtf8(outcome)));
            // If saved, the file holds the code page bytes of the text plus CR LF. If not, it
            // holds the earlier note unchanged, or nothing when there was none.
            const QByteArray expected = saved ? codePage::fromUnicode(text) + "\r\n"
                                              : (exists ? earlier : QByteArray("(none)"));
            EXPECT_EQ(read(QString::fromUtf8(c.file)), expected);
            EXPECT_EQ(read(note), expected) << "the note's own name reads what its file holds";
            QStringList filesAfter = filesBefore;
            // A save may add only c.file, where its bytes end up. Any other new or missing entry,
            // such as a leftover temporary file, fails the compare.
            if (saved && !filesAfter.contains(QString::fromUtf8(c.file))) {
                filesAfter.append(QString::fromUtf8(c.file));
                filesAfter.sort();
            }
            EXPECT_EQ(files(), filesAfter);
            EXPECT_EQ(window().RTB->text(), saved ? QString() : text);
            expectRefreshed();
            // check runs before undo, so it sees the note as the save left it, with the case's
            // conditions still in force.
            run(c.check);
            run(c.undo);

            // Nothing of the failure hinders the next save.
            save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("again"));
            EXPECT_EQ(lastMessage(), m_saved);
            // "again" must also end up at c.file, so a link that the first save met is still
            // followed.
            EXPECT_EQ(read(QString::fromUtf8(c.file)), "again\r\n");
        }
    }
}
