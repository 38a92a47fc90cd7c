#include "controls/song_grid.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/twips.h"
#include "core/vb_error.h"

namespace {
constexpr int columns = 2;

VbError invalidRow() {
    return VbError(30009, QStringLiteral("Invalid Row value"));
}
VbError invalidCol() {
    return VbError(30010, QStringLiteral("Invalid Col value"));
}

} // namespace

int SongGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_shownRows;
}

int SongGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant SongGridModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_cells[static_cast<std::size_t>(index.row()) + 1][index.column()];
}

QVariant SongGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columns)
        return {};
    return m_cells[0][section];
}

void SongGridModel::appendRow() {
    // A listing appends thousands of rows; the view hears of them together, when the event loop
    // next runs. The grid's own answers come from the cells and are current throughout.
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    QMetaObject::invokeMethod(this, &SongGridModel::reportNewRows, Qt::QueuedConnection);
}

void SongGridModel::reportNewRows() {
    m_rowsPending = false;
    const int rows = static_cast<int>(m_cells.size()) - 1;
    if (rows <= m_shownRows)
        return;
    beginInsertRows({}, m_shownRows, rows - 1);
    m_shownRows = rows;
    endInsertRows();
}

void SongGridModel::resetAll() {
    beginResetModel();
    m_shownRows = static_cast<int>(m_cells.size()) - 1;
    m_firstChanged = 0;
    m_lastChanged = -1; // the reset repaints every cell
    endResetModel();
}

void SongGridModel::cellChanged(int gridRow, int col) {
    if (gridRow == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    // The tag pass changes two cells of every row; the view hears of them once, when the event
    // loop next runs, instead of at each cell. The model's own answers are current throughout.
    const int row = gridRow - 1;
    if (m_firstChanged > m_lastChanged) {
        m_firstChanged = row;
        m_lastChanged = row;
    } else {
        m_firstChanged = std::min(m_firstChanged, row);
        m_lastChanged = std::max(m_lastChanged, row);
    }
    if (m_changePending)
        return;
    m_changePending = true;
    QMetaObject::invokeMethod(this, &SongGridModel::reportChangedCells, Qt::QueuedConnection);
}

void SongGridModel::reportChangedCells() {
    m_changePending = false;
    const int last = std::min(m_lastChanged, rowCount() - 1);
    if (m_firstChanged <= last)
        emit dataChanged(index(m_firstChanged, 0), index(last, columns - 1), {Qt::DisplayRole});
    m_firstChanged = 0;
    m_lastChanged = -1;
}

SongGrid::SongGrid(QWidget *parent) : QTableView(parent), m_cells(1) {
    m_model = new SongGridModel(m_cells, this);
    setModel(m_model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitToFont();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab leaves the grid for the next control
    setMouseTracking(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SongGrid::headingClicked);
}

void SongGrid::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToFont();
}

void SongGrid::fitToFont() {
    // The heading row is a row of the grid, in the grid's font; the style's own header font
    // would otherwise win over the one the grid is given.
    horizontalHeader()->setFont(font());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void SongGrid::checkCell(int row, int col) const {
    if (row < 0 || row >= Rows())
        throw invalidRow();
    if (col < 0 || col >= columns)
        throw invalidCol();
}

void SongGrid::setRows(int rows) {
    if (rows < 1)
        throw invalidRow();
    m_cells.resize(static_cast<std::size_t>(rows));
    m_row = std::min(m_row, rows - 1);
    m_rowSel = std::min(m_rowSel, rows - 1);
    m_model->resetAll();
    showCurrentCell();
}

int SongGrid::Row() const {
    if (Rows() <= 1)
        throw invalidRow();
    return m_row;
}

void SongGrid::setRow(int row) {
    checkCell(row, m_col);
    m_row = row;
    m_rowSel = row; // setting the current cell reduces the selection to it
    showCurrentCell();
}

void SongGrid::setCol(int col) {
    checkCell(m_row, col);
    m_col = col;
    m_rowSel = m_row;
    showCurrentCell();
}

QString SongGrid::Text() const {
    return TextMatrix(m_row, m_col);
}

void SongGrid::setText(const QString &text) {
    setTextMatrix(m_row, m_col, text);
}

QString SongGrid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    return m_cells[static_cast<std::size_t>(row)][col];
}

void SongGrid::setTextMatrix(int row, int col, const QString &text) {
    checkCell(row, col);
    m_cells[static_cast<std::size_t>(row)][col] = text;
    m_model->cellChanged(row, col);
}

void SongGrid::setSort(int setting) {
    if (setting != 1)
        return; // the program only ever asks for the generic ascending order
    sortRows(m_cells, 1, m_col);
    m_model->resetAll();
    showCurrentCell();
}

void SongGrid::AddItem(const QString &text) {
    m_cells.push_back({text, QString()});
    m_model->appendRow();
}

void SongGrid::Clear() {
    for (auto &row : m_cells)
        row = {};
    m_model->resetAll();
}

int SongGrid::ColWidth(int col) const {
    return twips::fromPixels(columnWidth(col));
}

void SongGrid::setColWidth(int col, int widthTwips) {
    checkCell(0, col);
    setColumnWidth(col, twips::toPixels(widthTwips));
}

void SongGrid::showCurrentCell() {
    // A pass over every row moves the current cell several times a row; the view follows once,
    // when the event loop next runs, instead of selecting and scrolling at each move.
    if (m_showPending)
        return;
    m_showPending = true;
    QMetaObject::invokeMethod(this, &SongGrid::syncCurrentCell, Qt::QueuedConnection);
}

void SongGrid::syncCurrentCell() {
    m_showPending = false;
    m_model->reportNewRows();
    const QModelIndex cell =
        m_row >= 1 && m_row < Rows() ? m_model->index(m_row - 1, m_col) : QModelIndex();
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
}

void SongGrid::mousePressEvent(QMouseEvent *event) {
    // Only the left button works the grid; the others do nothing here.
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (cell.isValid()) {
        m_mouseCol = cell.column();
        m_row = cell.row() + 1;
        m_col = cell.column();
        m_rowSel = m_row;
        showCurrentCell();
    }
    m_pressed = true;
}

void SongGrid::mouseMoveEvent(QMouseEvent *event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid())
        return;
    m_mouseCol = cell.column();
    if (m_pressed && (event->buttons() & Qt::LeftButton))
        m_rowSel = cell.row() + 1; // dragging extends the selection to the row under the mouse
}

void SongGrid::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    emit Click();
}

// The keys that move the current cell, as a grid takes them.
std::optional<QAbstractItemView::CursorAction> SongGrid::cursorAction(int key) {
    switch (key) {
    case Qt::Key_Up:
        return QAbstractItemView::MoveUp;
    case Qt::Key_Down:
        return QAbstractItemView::MoveDown;
    case Qt::Key_Left:
        return QAbstractItemView::MoveLeft;
    case Qt::Key_Right:
        return QAbstractItemView::MoveRight;
    case Qt::Key_PageUp:
        return QAbstractItemView::MovePageUp;
    case Qt::Key_PageDown:
        return QAbstractItemView::MovePageDown;
    case Qt::Key_Home:
        return QAbstractItemView::MoveHome;
    case Qt::Key_End:
        return QAbstractItemView::MoveEnd;
    default:
        return std::nullopt;
    }
}

void SongGrid::keyPressEvent(QKeyEvent *event) {
    const auto action = cursorAction(event->key());
    if (!action || Rows() <= 1) {
        event->ignore();
        return;
    }
    // The keys move the current cell as the view lays the rows out, and the view follows it;
    // unlike a click, a key never raises Click.
    syncCurrentCell();
    const QModelIndex next = moveCursor(*action, event->modifiers());
    if (!next.isValid())
        return;
    m_row = next.row() + 1;
    m_col = next.column();
    m_rowSel = m_row;
    syncCurrentCell();
    scrollTo(next);
}

void SongGrid::headingClicked(int section) {
    // A heading click makes row 1 of that column current, so the click sorts by it.
    m_mouseCol = section;
    m_col = section;
    m_row = Rows() > 1 ? 1 : 0;
    m_rowSel = m_row;
    showCurrentCell();
    emit Click();
}
