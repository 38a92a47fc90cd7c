/*
 * Tests the tag pass that runs after a listing: for each song row it reads the tag at the end of
 * the file and writes artist and title, Unknown, or the path left in place. TagPassTest lists the
 * player's database folder through cmdListSongs_Click, and rowsOf turns the grid into a set of
 * pairs. Further tests cover sorting by a click on the first row, the genre list's contents, and
 * how GetTagInf picks a genre.
 */
#include <set>

#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "controls/song_grid.h"
#include "core/genre_list.h"
#include "support/system/player_tree.h"
#include "support/window/main_window_fixture.h"

namespace {

// A set, so row order does not count and rows that are equal merge into one.
std::set<std::pair<QString, QString>> rowsOf(const SongGrid &grid) {
    std::set<std::pair<QString, QString>> rows;
    for (int r = 1; r < grid.Rows(); ++r)
        rows.insert({grid.TextMatrix(r, 0), grid.TextMatrix(r, 1)});
    return rows;
}

} // namespace

class TagPassTest : public MainWindowTest {
protected:
    frmMain &listed() {
        frmMain &w = window();
        w.txtDrvOutput->setText(player.drive());
        w.txtiPodDB->setText(QStringLiteral("\\iPod_Control\\"));
        w.cmdListSongs_Click();
        return w;
    }
    PlayerTree player;
};

// An empty column0 means the row keeps its path. Empty and 127-byte files keep the path with an
// empty title, and so does a file that is only a tag block; one more byte in front makes the tag
// count. A lowercase marker, or a tag at the front with none at the end, gives Unknown twice.
// Spaces are trimmed, so an all-space title becomes Unknown.
TEST_F(TagPassTest, EachFileGivesTheRowItsSizeAndTagAllow) {
    struct Case {
        const char *name;
        QByteArray bytes;
        QString column0; // empty: the file's own path
        QString column1;
    };
    const Case cases[] = {
        {"tagged.mp3", songFile("Artist", "Title"), "Artist", "Title"},
        {"empty.mp3", {}, {}, {}},
        {"127.mp3", QByteArray(127, 'x'), {}, {}},
        {"128.mp3", tagBlock("Only", "Tag"), {}, {}},
        {"129.mp3", "x" + tagBlock("Short", "One"), "Short", "One"},
        {"lower.mp3", QByteArray(10, 'x') + tagBlock("A", "T", 0, "tag"), "Unknown", "Unknown"},
        {"front.mp3", tagBlock("A", "T") + QByteArray(300, '\xff'), "Unknown", "Unknown"},
        {"padded.mp3",
         "x" + tagBlock(QByteArray("  Spaced").leftJustified(30, ' '), QByteArray(30, ' ')),
         "Spaced", "Unknown"},
        {"日本 ünï.mp3", songFile("Wide", "Name"), "Wide", "Name"},
    };
    for (const Case &c : cases)
        player.file(QStringLiteral("iPod_Control/F00/") + QString::fromUtf8(c.name), c.bytes);
    // A name stored as raw bytes is still opened and read.
    player.rawFile("iPod_Control/F00/caf\xe9.mp3", songFile("Raw", "Bytes"));
    // A folder named like a song is listed and keeps its path with an empty title.
    player.folder(QStringLiteral("iPod_Control/F00/dir.mp3"));

    std::set<std::pair<QString, QString>> expected;
    for (const Case &c : cases) {
        const QString path = QStringLiteral("p:\\iPod_Control\\F00\\") + QString::fromUtf8(c.name);
        expected.insert({c.column0.isEmpty() ? path : c.column0, c.column1});
    }
    expected.insert({"Raw", "Bytes"});
    expected.insert({"p:\\iPod_Control\\F00\\dir.mp3", {}});
    EXPECT_EQ(rowsOf(*listed().lstFiles), expected);
}

// With only the header, Processing does nothing. With a.mp3 twice around a missing file, both
// a.mp3 rows get A and B, and the missing file keeps its path with an empty title. The pass ends
// with row 3, the last row, and column 1 current.
TEST_F(TagPassTest, PassVisitsEverySongRowAndKeepsAVanishedFilesPath) {
    player.file(QStringLiteral("iPod_Control/a.mp3"), songFile("A", "B"));
    frmMain &w = window();
    w.Processing(); // the header row alone: nothing to do
    EXPECT_EQ(w.lstFiles->Rows(), 1);

    const QString gone = player.windows(QStringLiteral("iPod_Control/gone.mp3"));
    w.lstFiles->AddItem(player.windows(QStringLiteral("iPod_Control/a.mp3")));
    w.lstFiles->AddItem(gone);
    w.lstFiles->AddItem(player.windows(QStringLiteral("iPod_Control/a.mp3")));
    w.Processing();
    EXPECT_EQ(rowsOf(*w.lstFiles), (std::set<std::pair<QString, QString>>{{"A", "B"}, {gone, {}}}));
    EXPECT_EQ(w.lstFiles->TextMatrix(1, 0), QStringLiteral("A"));
    EXPECT_EQ(w.lstFiles->Row(), 3);
    EXPECT_EQ(w.lstFiles->Col(), 1);
}

// A file with no permissions shows Unknown in both columns; the test is skipped for root, which
// can open it anyway.
TEST_F(TagPassTest, AFileThatCannotBeOpenedShowsUnknown) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    player.file(QStringLiteral("iPod_Control/locked.mp3"), songFile("A", "B"));
    QFile::setPermissions(player.local(QStringLiteral("iPod_Control/locked.mp3")), {});
    EXPECT_EQ(rowsOf(*listed().lstFiles),
              (std::set<std::pair<QString, QString>>{{"Unknown", "Unknown"}}));
}

// A click on row 1, column 1 sorts by titles with case ignored (Alpha, Bravo, charlie), moves
// whole rows and shows 1 in lblColSel. A click on row 2 changes neither order nor label.
TEST_F(TagPassTest, AClickEndingAtTheFirstRowSortsByTheClickedColumn) {
    player.file(QStringLiteral("iPod_Control/1.mp3"), songFile("Carol", "Alpha"));
    player.file(QStringLiteral("iPod_Control/2.mp3"), songFile("alice", "charlie"));
    player.file(QStringLiteral("iPod_Control/3.mp3"), songFile("Bob", "Bravo"));
    frmMain &w = listed();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SongGrid *grid = w.lstFiles;
    // row is the grid's row, so the model index is row - 1.
    const auto click = [&](int row, int col) {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };

    click(1, 1);
    EXPECT_EQ(w.lblColSel->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("Bravo"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("charlie"));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Carol")) << "whole rows move";

    click(2, 0);
    EXPECT_EQ(w.lblColSel->text(), QStringLiteral("1")) << "a click on row 2 changes nothing";
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Carol"));
}

// All 149 items follow genreList, none is selected, and their data are 149 distinct numbers from 0
// to 148. The named pairs fix some numbers, and the last two checks fix the order of similar
// names.
TEST_F(TagPassTest, GenreListHoldsItsEntriesInTheirOrder) {
    const QComboBox *genre = window().Genre;
    ASSERT_EQ(genre->count(), 149);
    EXPECT_EQ(genre->currentIndex(), -1);
    std::set<int> numbers;
    for (int i = 0; i < genre->count(); ++i) {
        EXPECT_EQ(genre->itemText(i), QString::fromLatin1(genreList[i].name));
        numbers.insert(genre->itemData(i).toInt());
    }
    EXPECT_EQ(numbers.size(), 149u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 148);
    const std::pair<const char *, int> known[] = {
        {"Blues", 0},         {"Jazz", 8},         {"Rock", 17},        {"Eurodance", 54},
        {"Hard Rock", 79},    {"Folk", 80},        {"A Cappella", 123}, {"Alt. Rock", 40},
        {"Britpop", 132},     {"Fussion", 30},     {"Rock & Jazz", 78}, {"Synth Pop", 147},
        {"Trash Metal", 144}, {"Turbo Folk", 148}, {"Psychedelic", 67}, {"Goe", 126},
    };
    for (const auto &[name, number] : known)
        EXPECT_EQ(genre->itemData(genre->findText(QString::fromLatin1(name))).toInt(), number)
            << name;
    EXPECT_LT(genre->findText("Eurodance"), genre->findText("Euro-House"));
    EXPECT_LT(genre->findText("Pop/Funk"), genre->findText("Pop-Folk"));
}

// Each case starts from Vocal. Genres 17, 148 and 8 are selected whatever the marker's case; 255
// and 149 lie past the list and leave Vocal. A file that is only the tag block works, but one byte
// short, a wrong marker or a missing file leaves Vocal.
TEST_F(TagPassTest, GetTagInfSelectsTheGenre) {
    struct Case {
        const char *name;
        QByteArray bytes;
        QString selected; // "Vocal" is the selection each case starts from
    };
    const Case cases[] = {
        {"rock.mp3", QByteArray(50, 'x') + tagBlock("A", "T", 17, "Tag"), "Rock"},
        {"turbo.mp3", QByteArray(50, 'x') + tagBlock("A", "T", 148, "tAG"), "Turbo Folk"},
        {"jazz.mp3", QByteArray(50, 'x') + tagBlock("A", "T", 8), "Jazz"},
        {"none.mp3", QByteArray(50, 'x') + tagBlock("A", "T", 255), "Vocal"},
        {"149.mp3", QByteArray(50, 'x') + tagBlock("A", "T", 149), "Vocal"},
        {"only.mp3", tagBlock("A", "T", 8), "Jazz"},
        {"short.mp3", tagBlock("A", "T", 8).mid(1), "Vocal"},
        {"marker.mp3", tagBlock("A", "T", 8, "TAX"), "Vocal"},
        {"gone.mp3", {}, "Vocal"},
    };
    frmMain &w = window();
    for (const Case &c : cases) {
        // A null byte array marks the missing-file case, so nothing is written for it.
        if (!c.bytes.isNull())
            player.file(QString::fromLatin1(c.name), c.bytes);
        w.Genre->setCurrentIndex(w.Genre->findText(QStringLiteral("Vocal")));
        w.GetTagInf(player.windows(QString::fromLatin1(c.name)));
        EXPECT_EQ(w.Genre->currentText(), c.selected) << c.name;
    }
}
