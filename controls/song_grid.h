#pragma once

#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QTableView>

#include "core/song_grid_order.h"

class SongGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SongGridModel(std::vector<GridRow> &cells, QObject *parent)
        : QAbstractTableModel(parent), m_cells(cells) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void appendRow();
    void resetAll();
    void cellChanged(int gridRow, int col);
    // Tells the view of the rows appended since it last heard.
    void reportNewRows();

private:
    void reportChangedCells();

    std::vector<GridRow> &m_cells;
    int m_shownRows = 0; // the rows the view knows of
    bool m_rowsPending = false;
    bool m_changePending = false;
    int m_firstChanged = 0; // model rows
    int m_lastChanged = -1;
};

// The song list: two columns, row 0 the fixed header row (shown as the heading), rows below it
// one song each. It offers what the program asks of a grid: a current cell, a selection that
// ends at a row, the column under the mouse, a generic ascending sort, and a Click.
class SongGrid : public QTableView {
    Q_OBJECT
public:
    explicit SongGrid(QWidget *parent = nullptr);

    int Rows() const { return static_cast<int>(m_cells.size()); }
    void setRows(int rows);
    // The current row; an error while the grid holds its header row alone.
    int Row() const;
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    QString Text() const;
    void setText(const QString &text);
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    int RowSel() const { return m_rowSel; }
    int MouseCol() const { return m_mouseCol; }
    void setSort(int setting);
    void AddItem(const QString &text);
    void Clear();
    int ColWidth(int col) const;
    void setColWidth(int col, int widthTwips);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The keys that move the current cell, as a grid takes them.
    static std::optional<CursorAction> cursorAction(int key);
    void fitToFont();
    void checkCell(int row, int col) const;
    void showCurrentCell();
    void syncCurrentCell();
    void headingClicked(int section);

    std::vector<GridRow> m_cells;
    SongGridModel *m_model;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_mouseCol = 0;
    bool m_pressed = false;
    bool m_showPending = false;
};
