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

const QString opening =
    QStringLiteral("<A HREF=\"ipod:music?song=Glósóli&NowPlaying=true\">Play This Song</A>\r\n");
const QString closing =
    QStringLiteral("\r\n<A HREF=\"ipod:music?song=Glósóli&NowPlaying=false\">Stop This Song</A>");

} // namespace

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

    EXPECT_EQ(notePath(QStringLiteral("c:"), QStringLiteral("\\Notes\\Quillsong\\"),
                       QStringLiteral("../x"), QStringLiteral("C:\\D")),
              u"c:\\Notes\\Quillsong\\.._x - C__D");
    EXPECT_EQ(notePath(QStringLiteral("c:"), QStringLiteral("\\L\\"), {}, {}), u"c:\\L\\ - ");
}

class NoteSaverTest : public MainWindowTest {
protected:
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
        w.lblDiskInfo->setText(QStringLiteral("stale"));
        m_dialogs.messages.clear();
        w.cmdsendtoipod_Click();
    }
    QString lastMessage() const {
        if (m_dialogs.messages.size() != 1)
            return QStringLiteral("%1 messages").arg(m_dialogs.messages.size());
        const auto &m = m_dialogs.messages.front();
        return m.text + u'|' + m.title + u'|' +
               (m.icon == Dialogs::Icon::Information ? u'i' : u'!');
    }
    QStringList lyricsFolder() const {
        return QDir(m_player.path(QStringLiteral("Notes/Quillsong")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray note(const QString &name) const {
        return m_player.readFile(QStringLiteral("Notes/Quillsong/") + name);
    }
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
    const QByteArray expected =
        "<A HREF=\"ipod:music?song=Gl\xf3s\xf3li&NowPlaying=true\">Play This Song</A>\r\n"
        "Line one\r\nCaf\xe9 \x96 na\xefve ?\r\n"
        "\r\n<A HREF=\"ipod:music?song=Gl\xf3s\xf3li&NowPlaying=false\">Stop This Song</A>\r\n";
    EXPECT_EQ(note(QStringLiteral("Sigur Rós - Glósóli")), expected);
    EXPECT_EQ(window().RTB->text(), QString());
    expectRefreshed();
}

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

TEST_F(NoteSaverTest, MissingFolderOrDriveKeepsTheNote) {
    struct Case {
        const char *drive;
        const char *folder;
    };
    for (const Case &c : {Case{"d:", "\\Notes\\Missing\\"}, Case{"q:", "\\Notes\\Quillsong\\"}}) {
        SCOPED_TRACE(c.drive);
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
    QDir(m_player.path(QStringLiteral("Notes/Quillsong"))).mkdir(QStringLiteral("A - B"));
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("the note"));
    EXPECT_EQ(lastMessage(), u"Unknown Error - Path/File access error|Error Saving|!");
    EXPECT_EQ(window().RTB->text(), u"the note");
}

TEST_F(NoteSaverTest, AReadOnlyNoteKeepsItsTextAndTheNextSaveSucceeds) {
    m_player.writeFile(QStringLiteral("Notes/Quillsong/A - B"), "earlier\r\n");
    const QString earlier = m_player.path(QStringLiteral("Notes/Quillsong/A - B"));
    QFile::setPermissions(earlier, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("new"));
    EXPECT_EQ(lastMessage(), u"Unknown Error - Permission denied|Error Saving|!");
    EXPECT_EQ(note(QStringLiteral("A - B")), "earlier\r\n");
    EXPECT_EQ(lyricsFolder(), QStringList{QStringLiteral("A - B")});
    EXPECT_EQ(window().RTB->text(), u"new");
    expectRefreshed();

    QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner);
    window().cmdsendtoipod_Click();
    EXPECT_EQ(m_dialogs.messages.back().text, u"Your Lyrics has been Saved to your iPod");
    EXPECT_EQ(note(QStringLiteral("A - B")), "new\r\n");
    EXPECT_EQ(window().RTB->text(), QString());
}

// A player of its own that can be filled or made read-only.
class NoteSaverVolumeTest : public NoteSaverTest {
protected:
    void SetUp() override {
        NoteSaverTest::SetUp();
        if (!m_volume.ok())
            GTEST_SKIP() << "needs root to mount a private tmpfs (unshare and mount refused)";
        QDir(m_volume.path()).mkpath(QStringLiteral("Notes/Quillsong"));
        windowsPath::setDriveTable(
            std::vector<DriveEntry>{{u'd', m_volume.path(), {}, {}, QStringLiteral("IPOD")}});
        save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("earlier"));
        ASSERT_EQ(lastMessage(), m_saved);
    }
    QByteArray earlier() const {
        QFile file(m_volume.path() + QStringLiteral("/Notes/Quillsong/A - B"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    QStringList volumeFolder() const {
        return QDir(m_volume.path() + QStringLiteral("/Notes/Quillsong"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TinyVolume m_volume{64};
};

TEST_F(NoteSaverVolumeTest, AFullPlayerKeepsTheEarlierNote) {
    QFile filler(m_volume.path() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    const QString big = QString(20000, u'n');
    save(QStringLiteral("A"), QStringLiteral("B"), big);
    EXPECT_EQ(lastMessage(), u"Unknown Error - Disk full|Error Saving|!");
    EXPECT_EQ(earlier(), "earlier\r\n");
    EXPECT_EQ(volumeFolder(), QStringList{QStringLiteral("A - B")}) << "no partial file left";
    EXPECT_EQ(window().RTB->text(), big);
    expectRefreshed();

    filler.remove();
    window().cmdsendtoipod_Click();
    EXPECT_EQ(m_dialogs.messages.back().text, u"Your Lyrics has been Saved to your iPod");
    EXPECT_EQ(earlier(), codePage::fromUnicode(big) + "\r\n");
}

TEST_F(NoteSaverVolumeTest, AReadOnlyPlayerKeepsTheEarlierNote) {
    ASSERT_TRUE(m_volume.setReadOnly(true));
    save(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("new"));
    EXPECT_EQ(lastMessage(), u"Unknown Error - Permission denied|Error Saving|!");
    EXPECT_EQ(earlier(), "earlier\r\n");
    EXPECT_EQ(window().RTB->text(), u"new");

    ASSERT_TRUE(m_volume.setReadOnly(false));
    window().cmdsendtoipod_Click();
    EXPECT_EQ(m_dialogs.messages.back().text, u"Your Lyrics has been Saved to your iPod");
    EXPECT_EQ(earlier(), "new\r\n");
}
