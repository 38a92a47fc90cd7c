/*
 * Tests SongGrid, a grid whose row 0 is the header and whose song rows start at 1, while its model
 * has no header row, so model row r is grid row r + 1. The tests cover how setSort(1) orders a
 * column, how whole rows move while the current position stays put, and how left clicks on cells
 * and on the header set the current row and emit Click. They also cover what Clear, setRows and
 * out-of-range access do, and how keys move the current cell into view. Each test builds its grid
 * with gridWith and reads it back with column.
 */
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/song_grid.h"
#include "core/vb_error.h"

namespace {

// Writes the two header cells, then adds one song row per entry with AddItem and writes the
// entry's position into column 1. Grid row i + 1 then holds column0[i] beside the text of i, and
// that number shows where each row went after a sort. The grid is a child of host and is destroyed
// with it.
SongGrid *gridWith(QWidget &host, const QStringList &column0) {
    auto *grid = new SongGrid(&host);
    grid->setGeometry(0, 0, 300, 400);
    grid->setTextMatrix(0, 0, QStringLiteral("Artist"));
    grid->setTextMatrix(0, 1, QStringLiteral("Title"));
    for (int i = 0; i < column0.size(); ++i) {
        grid->AddItem(column0[i]);
        grid->setTextMatrix(i + 1, 1, QString::number(i));
    }
    return grid;
}

// Reads rows 1 to Rows() - 1, so the header is skipped; with only the header left the list is
// empty.
QStringList column(const SongGrid &grid, int col) {
    QStringList cells;
    for (int r = 1; r < grid.Rows(); ++r)
        cells << grid.TextMatrix(r, col);
    return cells;
}

} // namespace

// Texts that read as numbers come first in numeric order, as 2, 22, 1979, -1, 9.5, and " 10" with
// its leading space show. All other texts follow with case ignored, so the empty text precedes
// Unknown, and abba and ABBA keep their input order.
TEST(SongGridOrder, NumbersBeforeTextsAndAConsistentOrder) {
    struct Case {
        QStringList in;
        QStringList sorted;
    };
    const Case cases[] = {
        {{"22", "1979", "19th Nervous Breakdown", "abba", "ABBA", "2"},
         {"2", "22", "1979", "19th Nervous Breakdown", "abba", "ABBA"}},
        {{"b", "A", "c", " 10", "9.5"}, {"9.5", " 10", "A", "b", "c"}},
        {{"", "Unknown", "-1"}, {"-1", "", "Unknown"}},
    };
    for (const auto &c : cases) {
        QWidget host;
        SongGrid *grid = gridWith(host, c.in);
        // Column 0 is made current before setSort(1), which must then order column 0.
        grid->setRow(1);
        grid->setCol(0);
        grid->setSort(1);
        EXPECT_EQ(column(*grid, 0), c.sorted) << c.in.join(u'|').toStdString();
        // The header row takes no part in the sort.
        EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("Artist"));
    }
}

// Input b, a, B, a carries the numbers 0 to 3, and the result a(1), a(3), b(0), B(2) shows that
// equal keys, including b and B with case ignored, keep their input order. Row 3 holds B before
// the sort and b after it: the current position stays at row 3, column 0, and Text() reads
// whatever now lies there.
TEST(SongGrid, SortMovesWholeRowsStablyAndKeepsTheCurrentCell) {
    QWidget host;
    SongGrid *grid = gridWith(host, {"b", "a", "B", "a"});
    grid->setRow(3);
    grid->setCol(0);
    grid->setSort(1);
    EXPECT_EQ(column(*grid, 0), (QStringList{"a", "a", "b", "B"}));
    EXPECT_EQ(column(*grid, 1), (QStringList{"1", "3", "0", "2"})) << "equal keys keep their order";
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Text(), QStringLiteral("b"));
}

TEST(SongGrid, ClickSelectionRules) {
    QWidget host;
    host.resize(320, 420);
    SongGrid *grid = gridWith(host, {"x", "y", "z"});
    host.show();
    QCoreApplication::processEvents(); // the view shows new rows once the event loop has run
    QSignalSpy clicks(grid, &SongGrid::Click);

    // Model index (2, 1) is grid row 3, column 1.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->RowSel(), 3);
    EXPECT_EQ(grid->MouseCol(), 1);

    // A left click on header section 1 emits Click a second time and moves Row and RowSel to 1,
    // while MouseCol stays 1.
    QHeaderView *heading = grid->horizontalHeader();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(1) + 5, heading->height() / 2));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->RowSel(), 1);
    EXPECT_EQ(grid->MouseCol(), 1);
}

// Clear blanks every cell, the header included, but keeps all 3 rows (header plus two songs).
// After setRows(1) only the header is left and the model is empty, so asking for the current row,
// reading row 1 or selecting column 2 of the two columns throws VbError. AddItem then fills column
// 0 of a new row and leaves column 1 empty.
TEST(SongGrid, RowsClearAndErrors) {
    QWidget host;
    SongGrid *grid = gridWith(host, {"x", "y"});
    grid->Clear();
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 0), QString());
    EXPECT_EQ(grid->TextMatrix(2, 0), QString());
    grid->setRows(1);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_THROW(grid->Row(), VbError) << "no song row is current while only the header is left";
    EXPECT_THROW(grid->TextMatrix(1, 0), VbError);
    EXPECT_THROW(grid->setCol(2), VbError);
    grid->AddItem(QStringLiteral("c:\\iPod_Control\\a.mp3"));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("c:\\iPod_Control\\a.mp3"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
    grid->setColWidth(0, 1500);
    EXPECT_EQ(grid->ColWidth(0), 1500);
}

// Sixty songs in a 200-pixel grid, so paging and scrolling matter: page counts the whole rows the
// viewport holds, and PageDown from row 1 must land on row 1 + page.
TEST(SongGrid, KeysMoveTheCurrentCellIntoViewWithoutAClick) {
    QStringList songs;
    for (int i = 0; i < 60; ++i)
        songs << QStringLiteral("song %1").arg(i, 2, 10, QChar(u'0'));
    QWidget host;
    host.resize(320, 220);
    SongGrid *grid = gridWith(host, songs);
    grid->setGeometry(0, 0, 300, 200);
    host.show();
    QCoreApplication::processEvents();
    const int page = grid->viewport()->height() / grid->rowHeight(0); // whole rows in view
    const int last = grid->Rows() - 1;

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int rowBefore, colBefore;
        int rowAfter, colAfter;
    };
    // Up on row 1 and Down on the last row stay put. Home and End move within the row, and with
    // Control they go to the first cell or to the last cell of the grid.
    const Case cases[] = {
        {Qt::Key_Down, {}, 1, 0, 2, 0},
        {Qt::Key_Up, {}, 2, 1, 1, 1},
        {Qt::Key_Up, {}, 1, 0, 1, 0},
        {Qt::Key_Down, {}, last, 0, last, 0},
        {Qt::Key_Right, {}, 5, 0, 5, 1},
        {Qt::Key_Left, {}, 5, 1, 5, 0},
        {Qt::Key_PageDown, {}, 1, 0, 1 + page, 0},
        {Qt::Key_PageUp, {}, 40, 1, 40 - page, 1},
        {Qt::Key_Home, {}, 30, 1, 30, 0},
        {Qt::Key_End, {}, 30, 0, 30, 1},
        {Qt::Key_Home, Qt::ControlModifier, 30, 1, 1, 0},
        {Qt::Key_End, Qt::ControlModifier, 3, 0, last, 1},
    };
    QSignalSpy clicks(grid, &SongGrid::Click);
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        grid->setRow(c.rowBefore);
        grid->setCol(c.colBefore);
        // Lets the view take the new current cell before the key arrives.
        QCoreApplication::processEvents();
        QTest::keyClick(grid, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(grid->Row(), c.rowAfter);
        EXPECT_EQ(grid->Col(), c.colAfter);
        EXPECT_EQ(grid->RowSel(), c.rowAfter) << "the selection shrinks to the current cell";
        // Runs the event loop again so any scroll to the current cell has happened before
        // visualRect is measured.
        QCoreApplication::processEvents();
        const QModelIndex shown = grid->currentIndex();
        EXPECT_EQ(shown, grid->model()->index(c.rowAfter - 1, c.colAfter));
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(shown)))
            << "the current cell is in view";
    }
    // The spy spans all the cases: no key press may emit Click.
    EXPECT_EQ(clicks.count(), 0) << "a key never sorts";
}

// Right and middle clicks on a cell and on the header must neither emit Click nor move the current
// cell away from row 3, column 0.
TEST(SongGrid, OnlyTheLeftButtonWorksTheGrid) {
    QWidget host;
    host.resize(320, 420);
    SongGrid *grid = gridWith(host, {"x", "y", "z"});
    host.show();
    QCoreApplication::processEvents();
    grid->setRow(3);
    grid->setCol(0);
    QSignalSpy clicks(grid, &SongGrid::Click);

    QHeaderView *heading = grid->horizontalHeader();
    const QPoint firstRow = grid->visualRect(grid->model()->index(0, 1)).center();
    const QPoint headingCell(heading->sectionViewportPosition(1) + 5, heading->height() / 2);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(grid->viewport(), button, {}, firstRow);
        QTest::mouseClick(heading->viewport(), button, {}, headingCell);
    }
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->RowSel(), 3);
}
