/*
 * Tests how the main window saves a note to the player. fileNameSafe and notePath build the file
 * name, and the fixtures fill the window's boxes, click cmdsendtoipod_Click, then read back the
 * file, the folder listing, the single dialog and the disk label. A second fixture puts letter d
 * on a tiny volume, where full disks, exhausted inodes, size limits and read-only states can be
 * made; each must leave the earlier note alone and be undone before the next.
 */
#include <functional>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "drive_info/kw_drive.h"
#include "main_window/note_box.h"
#include "main_window/note_saver.h"
#include "main_window/settings.h"
#include "platform/code_page.h"
#include "platform/mouse_label.h"
#include "support/main_window_fixture.h"
#include "support/player_drive.h"
#include "support/tiny_volume.h"

namespace {

// The accented song name in these link lines checks that they too are written one byte per
// character.
const QString opening =
    QStringLiteral("<A HREF=\"ipod:music?song=Glósóli&NowPlaying=true\">Play This Song</A>\r\n");
const QString closing =
    QStringLiteral("\r\n<A HREF=\"ipod:music?song=Glósóli&NowPlaying=false\">Stop This Song</A>");

} // namespace

// Each reserved sign and each control character (NUL, tab, CR, LF, DEL) becomes one underscore,
// while other punctuation, non-ASCII letters and a bare ".." pass through unchanged.
TEST(NoteName, NoCharacterAFileNameCannotHoldReachesIt) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("AC/DC"), QStringLiteral("AC_DC")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i")},
        {QStringLiteral("tab\there\r\nend\x7f"), QStringLiteral("tab_here__end_")},
        {QString(QChar(0)) + QStringLiteral("x"), QStringLiteral("_x")},
        {QStringLiteral("Sigur Rós. (live) & 'friends' - 夜"),
         QStringLiteral("Sigur Rós. (live) & 'friends' - 夜")},
        {QStringLiteral(".."), QStringLiteral("..")},
        {QString(), QString()},
    };
    for (const auto &[text, safe] : cases)
        EXPECT_EQ(fileNameSafe(text), safe) << text.toStdString();

    // notePath joins drive, folder, safe artist, " - " and safe title, so "../x" gives ".._x" and
    // "C:\D" gives "C__D"; empty names still leave the separator.
    EXPECT_EQ(notePath(QStringLiteral("c:"), QStringLiteral("\\Notes\\Quillsong\\"),
                       QStringLiteral("../x"), QStringLiteral("C:\\D")),
              u"c:\\Notes\\Quillsong\\.._x - C__D");
    EXPECT_EQ(notePath(QStringLiteral("c:"), QStringLiteral("\\L\\"), {}, {}), u"c:\\L\\ - ");
}

class NoteSaverTest : public MainWindowTest {
protected:
    // Each test gets a Notes/Quillsong folder on the player drive and d: stored as the iPodDrive
    // setting.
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
        // A stale label lets expectRefreshed tell that the save rewrote it, whether it succeeded
        // or failed.
        w.lblDiskInfo->setText(QStringLiteral("stale"));
        m_dialogs.messages.clear();
        w.cmdsendtoipod_Click();
    }
    QString lastMessage() const {
        // Anything but exactly one dialog is reported as a count; one dialog reads as
        // text|title|i, or ! for any icon but Information.
        if (m_dialogs.messages.size() != 1)
            return QStringLiteral("%1 messages").arg(m_dialogs.messages.size());
        const auto &m = m_dialogs.messages.front();
        return m.text + u'|' + m.title + u'|' +
               (m.icon == Dialogs::Icon::Information ? u'i' : u'!');
    }
    QStringList lyricsFolder() const {
        // Hidden entries are listed too, so any stray file a save leaves beside the note shows up.
        return QDir(m_player.path(QStringLiteral("Notes/Quillsong")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray note(const QString &name) const {
        return m_player.readFile(QStringLiteral("Notes/Quillsong/") + name);
    }
    // After every save, success or not, the drive control names d: and the label shows the space
    // free now.
    void expectRefreshed() {
        EXPECT_EQ(window().kwDrive1->Drive(), u"d:");
        EXPECT_EQ(window().lblDiskInfo->text(), freeSpaceLine(window().kwDrive1->DriveSpaceFree()));
    }

    PlayerDrive m_player;
    PinnedLocale m_locale{QLocale::c()};
    const QString m_saved = QStringLiteral("Your Lyrics has been Saved to your iPod|Quillsong|i");
};

TEST_F(NoteSaverTest, WritesTheNoteByteForByteAndClearsTheBox) {
    const QString page = QStringLiteral("Line one\r\nCafé – naïve 夜\r\n");
    save(QStringLiteral("Sigur Rós"), QStringLiteral("Glósóli"), opening + page + closing);
    EXPECT_EQ(lastMessage(), m_saved);
    EXPECT_EQ(lyricsFolder(), QStringList{QStringLiteral("Sigur Rós - Glósóli")});
    // Each character takes one code-page byte: ó is 0xF3, é 0xE9, the en dash 0x96 and ï 0xEF,
    // while 夜, which the page lacks, becomes a question mark; the save adds a final CRLF.
    const QByteArray expected =
        "<A HREF=\"ipod:music?song=Gl\xf3s\xf3li&NowPlaying=true\">Play This Song</A>\r\n"
        "Line one\r\nCaf\xe9 \x96 na\xefve ?\r\n"
        "\r\n<A HREF=\"ipod:music?song=Gl\xf3s\xf3li&NowPlaying=false\">Stop This Song</A>\r\n";
    EXPECT_EQ(note(QStringLiteral("Sigur Rós - Glósóli")), expected);
    EXPECT_EQ(window().RTB->text(), QString());
    expectRefreshed();
}

TEST_F(NoteSaverTest, EmptyNoteEmptyNamesAndTheSameNameTwice) {
    // An empty artist, title and note still save, as a file named " - " that holds only CRLF.
    save({}, {}, {});
    EXPECT_EQ(lastMessage(), m_saved);
    EXPECT_EQ(note(QStringLiteral(" - ")), "\r\n");

    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("first, and longer"));
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("second"));
    EXPECT_EQ(lastMessage(), m_saved);
    // The shorter second note replaces the whole file, so no tail of the longer first one remains.
    EXPECT_EQ(note(QStringLiteral("A - B")), "second\r\n");
    EXPECT_EQ(lyricsFolder(), (QStringList{QStringLiteral(" - "), QStringLiteral("A - B")}));
}

TEST_F(NoteSaverTest, UnsafeCharactersNeverLeaveTheLyricsFolder) {
    save(QStringLiteral("..\\..\\AC/DC"), QStringLiteral("What?* <Now>: \"|\""),
         QStringLiteral("x"));
    EXPECT_EQ(lastMessage(), m_saved);
    // Backslashes, the slash and the title's reserved signs all become underscores, so the file
    // stays inside the lyrics folder.
    EXPECT_EQ(lyricsFolder(), QStringList{QStringLiteral(".._.._AC_DC - What__ _Now__ ___")});
}

TEST_F(NoteSaverTest, MissingFolderOrDriveKeepsTheNote) {
    struct Case {
        const char *drive;
        const char *folder;
    };
    for (const Case &c : {Case{"d:", "\\Notes\\Missing\\"}, Case{"q:", "\\Notes\\Quillsong\\"}}) {
        SCOPED_TRACE(c.drive);
        // The save takes its drive from this box and its folder from txtNotes: first a folder that
        // does not exist, then the letter q:.
        window().txtDrvOutput->setText(QLatin1String(c.drive));
        window().txtNotes->setText(QLatin1String(c.folder));
        save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("the note"));
        EXPECT_EQ(lastMessage(), u"Error - Path not found|Error Saving|!");
        EXPECT_EQ(window().RTB->text(), u"the note");
        // The drive control may not name d: here, so only the label is checked against the free
        // space it reports.
        EXPECT_EQ(window().lblDiskInfo->text(), freeSpaceLine(window().kwDrive1->DriveSpaceFree()));
    }
    EXPECT_TRUE(lyricsFolder().isEmpty());
}

TEST_F(NoteSaverTest, AFolderOfTheNotesNameIsNotReplaced) {
    QDir(m_player.path(QStringLiteral("Notes/Quillsong"))).mkdir(QStringLiteral("A - B"));
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("the note"));
    // A folder standing where the file should go is reported rather than replaced, and the note
    // stays in the box.
    EXPECT_EQ(lastMessage(), u"Unknown Error - Path/File access error|Error Saving|!");
    EXPECT_EQ(window().RTB->text(), u"the note");
}

TEST_F(NoteSaverTest, AReadOnlyNoteKeepsItsTextAndTheNextSaveSucceeds) {
    m_player.writeFile(QStringLiteral("Notes/Quillsong/A - B"), "earlier\r\n");
    const QString earlier = m_player.path(QStringLiteral("Notes/Quillsong/A - B"));
    // With read-only access for owner, group and other, overwriting the earlier note must fail.
    QFile::setPermissions(earlier, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("new"));
    EXPECT_EQ(lastMessage(), u"Unknown Error - Permission denied|Error Saving|!");
    EXPECT_EQ(note(QStringLiteral("A - B")), "earlier\r\n");
    EXPECT_EQ(lyricsFolder(), QStringList{QStringLiteral("A - B")});
    EXPECT_EQ(window().RTB->text(), u"new");
    expectRefreshed();

    QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner);
    // A failed save keeps the artist, title and note in their boxes, so clicking again retries the
    // same note.
    window().cmdsendtoipod_Click();
    EXPECT_EQ(m_dialogs.messages.back().text, u"Your Lyrics has been Saved to your iPod");
    EXPECT_EQ(note(QStringLiteral("A - B")), "new\r\n");
    EXPECT_EQ(QFile::permissions(earlier) & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the note replaced keeps its permissions";
    EXPECT_EQ(window().RTB->text(), QString());
}

// A player of its own on a tiny volume, where each fault a save can meet can be made.
class NoteSaverVolumeTest : public NoteSaverTest {
protected:
    void SetUp() override {
        NoteSaverTest::SetUp();
        // Mounting the volume needs root; without it every test here is skipped, not failed.
        if (!m_volume.ok())
            GTEST_SKIP() << "needs root to mount a private tmpfs (unshare and mount refused)";
        QDir(m_volume.path()).mkpath(QStringLiteral("Notes/Quillsong"));
        // Letter d now names the tiny volume instead of the player drive, so the saves below land
        // there.
        windowsPath::setDriveTable(
            std::vector<DriveEntry>{{u'd', m_volume.path(), {}, {}, QStringLiteral("IPOD")}});
        // Every fault test starts with "A - B" holding "earlier", the note each failed save must
        // leave intact.
        save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("earlier"));
        ASSERT_EQ(lastMessage(), m_saved);
    }
    QString onVolume(const QString &relative) const { return m_volume.path() + u'/' + relative; }
    QByteArray earlier() const {
        QFile file(onVolume(m_note));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    QStringList volumeFolder() const {
        return QDir(onVolume(m_folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Files of `size` bytes until the volume takes no more; they go in the volume's root.
    void fill(int size) {
        const QByteArray block(size, 'x');
        // Unbuffered writes reach the volume at once, so a short write ends the loop. fill(4096)
        // stops when the space runs out; fill(0) writes nothing and stops only when no further
        // file can be made.
        for (int i = 0;; ++i) {
            QFile filler(onVolume(QStringLiteral("filler-%1").arg(i)));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
                filler.write(block) != block.size())
                return;
        }
    }
    void emptyFillers() {
        for (const QString &name : QDir(m_volume.path()).entryList({QStringLiteral("filler-*")}))
            QFile::remove(onVolume(name));
    }
    // Takes from the calling thread, or gives back, root's power to write where the
    // permissions forbid it.
    static bool overridePermissions(bool override) {
        // Version 3 of the capability record spans two data words; CAP_DAC_OVERRIDE is below 32,
        // so it lies in the first.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct sets[2]{};
        if (syscall(SYS_capget, &header, sets) != 0)
            return false;
        constexpr std::uint32_t dacOverride = 1u << CAP_DAC_OVERRIDE;
        // Only the effective set changes, and the bit stays permitted, so the thread can raise it
        // again.
        sets[0].effective =
            override ? sets[0].effective | dacOverride : sets[0].effective & ~dacOverride;
        return syscall(SYS_capset, &header, sets) == 0;
    }

    TinyVolume m_volume{64, 64};
    const QString m_folder = QStringLiteral("Notes/Quillsong");
    const QString m_note = QStringLiteral("Notes/Quillsong/A - B");
};

TEST_F(NoteSaverVolumeTest, EverySaveFaultKeepsTheEarlierNoteAndLeavesNothingBehind) {
    rlimit sizeLimit{};
    getrlimit(RLIMIT_FSIZE, &sizeLimit);
    const QString lyricsFolder = window().txtNotes->text();
    const QString unknown = QStringLiteral("Unknown Error - %1|Error Saving|!");
    const QString known = QStringLiteral("Error - %1|Error Saving|!");
    const auto folderAccess = [&](QFile::Permissions write) {
        ASSERT_TRUE(
            QFile::setPermissions(onVolume(m_folder), QFile::ReadOwner | QFile::ExeOwner | write));
    };
    struct Fault {
        const char *name;
        QString message;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const Fault faults[] = {
        {"full volume", unknown.arg(u"Disk full"), [&] { fill(4096); }, [&] { emptyFillers(); }},
        {"no free inode", unknown.arg(u"Disk full"), [&] { fill(0); }, [&] { emptyFillers(); }},
        {"file-size limit", unknown.arg(u"Disk full"),
         [&] {
             // A 4096-byte limit is below the 20002 bytes the note takes, so its write cannot
             // finish; this is expected to read as Disk full.
             rlimit small = sizeLimit;
             small.rlim_cur = 4096;
             ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
         },
         [&] { setrlimit(RLIMIT_FSIZE, &sizeLimit); }},
        {"read-only volume", unknown.arg(u"Permission denied"),
         [&] { ASSERT_TRUE(m_volume.setReadOnly(true)); }, [&] { m_volume.setReadOnly(false); }},
        {"read-only note", unknown.arg(u"Permission denied"),
         [&] { ASSERT_TRUE(QFile::setPermissions(onVolume(m_note), QFile::ReadOwner)); },
         [&] { QFile::setPermissions(onVolume(m_note), QFile::ReadOwner | QFile::WriteOwner); }},
        {"read-only folder, writable note", unknown.arg(u"Permission denied"),
         [&] {
             // The test runs as root, which can write past permissions; dropping that power lets
             // the read-only folder stop the save while the note itself stays writable.
             folderAccess({});
             ASSERT_TRUE(overridePermissions(false));
         },
         [&] {
             overridePermissions(true);
             folderAccess(QFile::WriteOwner);
         }},
        {"missing folder", known.arg(u"Path not found"),
         [&] { window().txtNotes->setText(QStringLiteral("\\Notes\\Missing\\")); },
         [&] { window().txtNotes->setText(lyricsFolder); }},
        {"folder that is a file", known.arg(u"Path not found"),
         [&] { window().txtNotes->setText(QStringLiteral("\\Notes\\Quillsong\\A - B\\")); },
         [&] { window().txtNotes->setText(lyricsFolder); }},
    };
    // 20000 characters is more than a 4096-byte limit allows and more than remains once a
    // 4096-byte filler no longer fits.
    const QString note = QString(20000, u'n');
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.name);
        fault.make();
        // An ASSERT inside a fault's lambda leaves only the lambda; this stops the test when the
        // fault could not be made.
        ASSERT_FALSE(HasFatalFailure()) << "cannot make the fault here";
        save(QStringLiteral("A"), QStringLiteral("B"), note);
        EXPECT_EQ(lastMessage(), fault.message);
        EXPECT_EQ(earlier(), "earlier\r\n");
        // Only the earlier note remains in the folder: the failed save left no partial or
        // temporary file beside it.
        EXPECT_EQ(volumeFolder(), QStringList{QStringLiteral("A - B")});
        expectRefreshed();
        fault.undo();

        // Nothing of the failure hinders the next save.
        save(QStringLiteral("A"), QStringLiteral("B"), note);
        EXPECT_EQ(lastMessage(), m_saved);
        EXPECT_EQ(earlier(), codePage::fromUnicode(note) + "\r\n");
        save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("earlier"));
    }
}
