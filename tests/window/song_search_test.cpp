/*
 * Tests the folder walk that finds song files, and the song listing built on it. FixedListing
 * replaces the folder listing so chosen folders return names in a set order while others come from
 * the file system, and it counts how many readers are open at once. walk runs SongWalk over a
 * drive-letter path and records each row found and each event-loop turn. The ListingTest fixture
 * puts three tagged songs on a player tree and fills the main window's drive and database fields
 * before cmdListSongs_Click runs. A last test checks the wait window's fixed layout.
 */
#include <map>

#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "controls/frame_shape.h"
#include "controls/mouse_label.h"
#include "controls/song_grid.h"
#include "core/local_names.h"
#include "main_window/song_search.h"
#include "main_window/wait_window.h"
#include "support/system/player_tree.h"
#include "support/thread_count.h"
#include "support/window/main_window_fixture.h"

namespace {

// Lists the folders it is given in a fixed order and the others as the file system does;
// counts the searches open at once.
class FixedListing : public FolderListing {
public:
    // Keeps the listing that was in effect before it, for folders with no set order, and installs
    // itself while the object lives.
    FixedListing() : m_real(folderListing()) { setFolderListing(this); }
    ~FixedListing() override { setFolderListing(nullptr); }

    // Keys pass through QDir::cleanPath here and in open, so a trailing or doubled separator still
    // matches.
    void order(const QString &localFolder, const QStringList &names) {
        m_orders[QDir::cleanPath(localFolder)] = names;
    }
    int mostOpen() const { return m_mostOpen; }

    // Wraps either the fixed names or the real reader in Counted, so the open count rises now and
    // falls when the caller destroys the reader. A null from the real listing is returned as is
    // and never counted.
    std::unique_ptr<FolderReader> open(int folder, const QString &localFolder) override {
        const auto fixed = m_orders.find(QDir::cleanPath(localFolder));
        auto reader = fixed == m_orders.end() ? m_real.open(folder, localFolder)
                                              : std::make_unique<Names>(fixed->second);
        if (!reader)
            return nullptr;
        return std::make_unique<Counted>(std::move(reader), *this);
    }

private:
    // Hands out the names in order, encoded with localNames, with every type Unknown, so the
    // walker must find out for itself which entries are folders; it returns false once the list is
    // used up.
    struct Names : FolderReader {
        explicit Names(QStringList names) : m_names(std::move(names)) {}
        bool next(QByteArray &name, EntryType &type) override {
            if (m_next >= m_names.size())
                return false;
            name = localNames::encode(m_names[m_next++]);
            type = EntryType::Unknown;
            return true;
        }
        QStringList m_names;
        qsizetype m_next = 0;
    };
    // Raises the owner's open count on construction, records the highest count in m_mostOpen, and
    // lowers the count again in the destructor; next only forwards to the inner reader.
    struct Counted : FolderReader {
        Counted(std::unique_ptr<FolderReader> inner, FixedListing &owner)
            : m_inner(std::move(inner)), m_owner(owner) {
            m_owner.m_mostOpen = std::max(m_owner.m_mostOpen, ++m_owner.m_open);
        }
        ~Counted() override { --m_owner.m_open; }
        bool next(QByteArray &name, EntryType &type) override { return m_inner->next(name, type); }
        std::unique_ptr<FolderReader> m_inner;
        FixedListing &m_owner;
    };

    FolderListing &m_real;
    std::map<QString, QStringList> m_orders;
    int m_open = 0;
    int m_mostOpen = 0;
};

struct Walked {
    QStringList rows;
    int turns = 0;
};

// The first callback collects each row found and the second counts the walker's event-loop turns;
// the pattern is *.mp3.
Walked walk(QString path) {
    Walked walked;
    SongWalk walker([&](const QString &row) { walked.rows << row; }, [&] { ++walked.turns; });
    walker.FindFilesAPI(path, QStringLiteral("*.mp3"));
    return walked;
}

QStringList column(const SongGrid &grid, int col) {
    QStringList cells;
    for (int r = 1; r < grid.Rows(); ++r)
        cells << grid.TextMatrix(r, col);
    return cells;
}

// Picks the wait windows out of the top-level widgets; the listing tests use it to see whether one
// is showing.
std::vector<frmWait *> waitWindows() {
    std::vector<frmWait *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *wait = qobject_cast<frmWait *>(top))
            found.push_back(wait);
    }
    return found;
}

} // namespace

// The walker must skip "." and "..", list a.mp3 and b.mp3 in the given order before going into S
// and then T, and keep at most one reader open, so it finishes each folder before descending. The
// three turns are S, T and the unreadable ghost, which is taken for a folder.
TEST(SongSearch, EachFolderKeepsThePlatformOrderAndListsItsOwnFilesFirst) {
    PlayerTree player;
    for (const char *name : {"iPod_Control/a.mp3", "iPod_Control/b.mp3", "iPod_Control/S/c.mp3",
                             "iPod_Control/T/d.mp3"})
        player.file(QString::fromLatin1(name), "x");
    FixedListing listing;
    // "ghost" is listed but cannot be read: searched as a folder, it lists nothing.
    listing.order(player.local(QStringLiteral("iPod_Control")),
                  {"S", ".", "a.mp3", "T", "ghost", "..", "b.mp3"});

    const Walked walked = walk(player.windows(QStringLiteral("iPod_Control")));
    EXPECT_EQ(walked.rows,
              QStringList({"p:\\iPod_Control\\a.mp3", "p:\\iPod_Control\\b.mp3",
                           "p:\\iPod_Control\\S\\c.mp3", "p:\\iPod_Control\\T\\d.mp3"}));
    EXPECT_EQ(walked.turns, 3) << "one event-loop turn per sub-folder found, none per file";
    EXPECT_EQ(listing.mostOpen(), 1) << "one platform search open at a time";
}

// Matching ignores case (UPPER.MP3) and needs .mp3 at the end, so skip.mp3.bak is left out. A
// folder named x.mp3 gives a row and is also searched, and hidden folders are searched. Wide names
// come back as written, and the raw byte name comes back as localNames decodes it. The link loop
// ends, the link out to elsewhere is followed, and a chain of 1500 nested folders is searched to
// its end.
TEST(SongSearch, RealTreeWithLinksCasesAndDeepFolders) {
    PlayerTree player;
    const QString music = QStringLiteral("iPod_Control/Music/");
    for (const char *name : {"F00/a.mp3", "F00/UPPER.MP3", "F00/skip.mp3.bak", "F00/x.mp3/in.mp3",
                             ".hidden/h.mp3", "F01/日本 ünï.mp3"})
        player.file(music + QString::fromUtf8(name), "x");
    player.folder(music + QStringLiteral("F02"));
    player.rawFile("iPod_Control/Music/F02/caf\xe9.mp3", "x");
    // A link back up to Music loops; a link out of the database folder, still on the player, is
    // followed.
    ASSERT_EQ(::symlink("..", player.local(music + QStringLiteral("F01/loop")).toUtf8()), 0);
    player.file(QStringLiteral("elsewhere/e.mp3"), "x");
    ASSERT_EQ(::symlink("../../elsewhere",
                        player.local(music + QStringLiteral("out")).toUtf8().constData()),
              0);
    QString deep = music + QStringLiteral("F03");
    // The expected row for the deepest file comes from player.windows, so its long path need not
    // be typed.
    for (int i = 0; i < 1500; ++i)
        deep += QStringLiteral("/d");
    player.file(deep + QStringLiteral("/deep.mp3"), "x");

    QStringList expected;
    for (const char *name : {"F00\\a.mp3", "F00\\UPPER.MP3", "F00\\x.mp3", "F00\\x.mp3\\in.mp3",
                             ".hidden\\h.mp3", "F01\\日本 ünï.mp3", "out\\e.mp3"})
        expected << QStringLiteral("p:\\iPod_Control\\Music\\") + QString::fromUtf8(name);
    expected << QStringLiteral("p:\\iPod_Control\\Music\\F02\\") +
                    localNames::decode("caf\xe9.mp3");
    expected << player.windows(deep + QStringLiteral("/deep.mp3"));
    expected.sort();

    // Rows are sorted on both sides because the real listing order differs between systems.
    Walked walked = walk(QStringLiteral("p:\\iPod_Control"));
    walked.rows.sort();
    EXPECT_EQ(walked.rows, expected);
}

TEST(SongSearch, NamesAPathCannotHoldAreLeftOut) {
    PlayerTree player;
    player.file(QStringLiteral("iPod_Control/Music/F00/a.mp3"), "x");
    // Followed as a path, this folder's name would climb out of the database folder.
    player.file(QStringLiteral("iPod_Control/Music/..\\..\\..\\elsewhere/in.mp3"), "x");
    player.file(QStringLiteral("iPod_Control/Music/F00/b\\c.mp3"), "x");
    player.file(QStringLiteral("elsewhere/x.mp3"), "x");
    FixedListing listing;
    const QString nul(QChar(u'\0'));
    listing.order(player.local(QStringLiteral("iPod_Control/Music/F01")),
                  {".", "..", QStringLiteral("ghost") + nul + QStringLiteral(".mp3"), "d.mp3"});
    player.file(QStringLiteral("iPod_Control/Music/F01/d.mp3"), "x");

    Walked walked = walk(QStringLiteral("p:\\iPod_Control"));
    walked.rows.sort();
    EXPECT_EQ(walked.rows, QStringList({"p:\\iPod_Control\\Music\\F00\\a.mp3",
                                        "p:\\iPod_Control\\Music\\F01\\d.mp3"}));
    EXPECT_EQ(walked.turns, 3) << "Music, F00 and F01 are the only folders found";
}

// Three songs, one in each of F00, F01 and the database folder itself, with artists Carol, alice
// and Bob; listedWindow points the window at the player's drive and at the given database folder.
class ListingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        player.file(QStringLiteral("iPod_Control/Music/F00/one.mp3"), songFile("Carol", "Sea"));
        player.file(QStringLiteral("iPod_Control/Music/F01/two.mp3"), songFile("alice", "Rain"));
        player.file(QStringLiteral("iPod_Control/three.mp3"), songFile("Bob", "Wind"));
    }
    frmMain &listedWindow(const QString &database = QStringLiteral("\\iPod_Control\\")) {
        frmMain &w = window();
        w.txtDrvOutput->setText(player.drive());
        w.txtiPodDB->setText(database);
        return w;
    }

    PlayerTree player;
};

// After a listing, the grid holds artist and title sorted by artist with case ignored, has its
// header back, has both columns set to 1500, is shown, and has row 3, column 0 current. The
// hourglass has gone on and then off, and no wait window is left. The second listing checks that
// rows are not appended to the first.
TEST_F(ListingTest, ListsTagsSortedByArtistAndLeavesTheLastRowCurrent) {
    frmMain &w = listedWindow();
    EXPECT_TRUE(w.lstFiles->isHidden());
    w.cmdListSongs_Click();

    EXPECT_EQ(w.lstFiles->TextMatrix(0, 0), QStringLiteral("Artist"));
    EXPECT_EQ(w.lstFiles->TextMatrix(0, 1), QStringLiteral("Title"));
    EXPECT_EQ(column(*w.lstFiles, 0), QStringList({"alice", "Bob", "Carol"}));
    EXPECT_EQ(column(*w.lstFiles, 1), QStringList({"Rain", "Wind", "Sea"}));
    EXPECT_FALSE(w.lstFiles->isHidden());
    EXPECT_EQ(w.lstFiles->ColWidth(0), 1500);
    EXPECT_EQ(w.lstFiles->ColWidth(1), 1500);
    EXPECT_EQ(w.lstFiles->Row(), 3);
    EXPECT_EQ(w.lstFiles->Col(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.lstFiles->currentIndex().row(), 2) << "the grid shows that cell as current";
    EXPECT_EQ(m_dialogs.hourglass, std::vector<bool>({true, false}));
    EXPECT_TRUE(waitWindows().empty());
    EXPECT_EQ(w.txtiPodDB->text(), QStringLiteral("\\iPod_Control\\"));

    w.cmdListSongs_Click();
    EXPECT_EQ(column(*w.lstFiles, 0), QStringList({"alice", "Bob", "Carol"}))
        << "a second listing empties the grid first";
}

// On each turn the listing yields, the timer tries a second listing by button and by picture. Each
// try must leave the row count alone while the hourglass is still only on. Exactly one wait window
// is seen during the run and none after it.
TEST_F(ListingTest, ASecondListingIsRefusedWhileOneRuns) {
    frmMain &w = listedWindow();
    int turns = 0;
    std::size_t waitsShown = 0;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        ++turns;
        waitsShown = std::max(waitsShown, waitWindows().size());
        EXPECT_EQ(m_dialogs.hourglass, std::vector<bool>({true}));
        const int rows = w.lstFiles->Rows();
        w.cmdListSongs_Click();
        QTest::mouseClick(w.imgList, Qt::LeftButton);
        EXPECT_EQ(w.lstFiles->Rows(), rows) << "the grid is left as the first listing has it";
    });
    // An interval of 0 fires on every event-loop turn the listing allows.
    poke.start(0);
    w.cmdListSongs_Click();
    poke.stop();

    EXPECT_GT(turns, 0);
    EXPECT_EQ(waitsShown, 1u);
    ASSERT_EQ(waitWindows().size(), 0u);
    EXPECT_EQ(column(*w.lstFiles, 0), QStringList({"alice", "Bob", "Carol"}));
    EXPECT_EQ(m_dialogs.hourglass, std::vector<bool>({true, false}));
}

// The single-shot timer clicks the exit label at the listing's first turn, and exactly one ending
// must be counted once the listing returns.
TEST_F(ListingTest, TheExitLabelEndsTheProgramInTheMiddleOfAListing) {
    frmMain &w = listedWindow();
    QTimer poke;
    poke.setSingleShot(true);
    QObject::connect(&poke, &QTimer::timeout,
                     [&] { QTest::mouseClick(w.lblExit, Qt::LeftButton); });
    poke.start(0);
    w.cmdListSongs_Click();
    EXPECT_EQ(m_endings, 1) << "the ending came at the listing's first event-loop turn";
}

TEST_F(ListingTest, ThePictureListsAsTheButtonDoes) {
    frmMain &w = listedWindow();
    QTest::mouseClick(w.imgList, Qt::LeftButton);
    EXPECT_EQ(column(*w.lstFiles, 0), QStringList({"alice", "Bob", "Carol"}));
}

TEST_F(ListingTest, SearchFolderRule) {
    struct Case {
        QString database;
        int rows;
    };
    // Without its backslash the folder is searched as if it had one; empty means the root.
    const Case cases[] = {{QStringLiteral("\\iPod_Control"), 3},
                          {QStringLiteral("\\iPod_Control\\Music"), 2},
                          {QString(), 3},
                          {QStringLiteral("\\Missing\\"), 0}};
    for (const Case &c : cases) {
        frmMain &w = listedWindow(c.database);
        w.cmdListSongs_Click();
        EXPECT_EQ(w.lstFiles->Rows() - 1, c.rows) << c.database.toStdString();
        EXPECT_FALSE(w.lstFiles->isHidden());
        EXPECT_EQ(w.txtiPodDB->text(), c.database);
    }
    frmMain &w = listedWindow(QStringLiteral("\\iPod_Control"));
    // Five bytes leave no room for a tag, so the row keeps its path, which must have one backslash
    // between folder and name even though the field ends without one.
    player.file(QStringLiteral("iPod_Control/Music/F00/one.mp3"), "short");
    w.cmdListSongs_Click();
    EXPECT_TRUE(
        column(*w.lstFiles, 0).contains(QStringLiteral("p:\\iPod_Control\\Music\\F00\\one.mp3")))
        << "exactly one backslash between the folder and the name";
}

// A named pipe ending in .mp3 is listed and keeps its path as its row, sorting after Carol because
// p follows c with case ignored. The thread count is taken after a first listing and must be the
// same after a second.
TEST_F(ListingTest, TheFileLayersHelpersEndWithTheTagPassAndChangeNoRow) {
    ASSERT_EQ(::mkfifo(player.local(QStringLiteral("iPod_Control/pipe.mp3")).toUtf8(), 0644), 0);
    frmMain &w = listedWindow();
    w.cmdListSongs_Click(); // whatever the first listing starts for good, it starts here
    const int before = threadCount();
    w.cmdListSongs_Click();
    EXPECT_EQ(threadCount(), before);
    EXPECT_EQ(column(*w.lstFiles, 0),
              QStringList({"alice", "Bob", "Carol", "p:\\iPod_Control\\pipe.mp3"}));
}

// A fixed 321 by 121 frameless tool window with no parent. Shape1 covers the whole window and
// comes after imgIcon among the children, so it is drawn over the picture.
TEST(WaitWindow, Layout) {
    frmWait wait;
    EXPECT_EQ(wait.size(), QSize(321, 121));
    EXPECT_EQ(wait.parentWidget(), nullptr);
    EXPECT_TRUE(wait.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(wait.windowType(), Qt::Tool) << "no taskbar button";
    EXPECT_EQ(wait.imgIcon->pixmap().size(), QSize(129, 117));
    EXPECT_EQ(wait.lblListInfo->text(),
              QStringLiteral("Please wait while the iPod Database loads"));
    EXPECT_EQ(wait.lblListInfo->geometry(), QRect(136, 40, 185, 33));
    EXPECT_EQ(wait.Shape1->geometry(), wait.rect());
    EXPECT_GT(wait.children().indexOf(wait.Shape1), wait.children().indexOf(wait.imgIcon))
        << "the frame lies in front of the picture";
}
