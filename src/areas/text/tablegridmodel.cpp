/*
 * Presents one in-memory table to a QTableView and writes typed text and dragged row and column
 * sizes back into it. The view asks for cells through data() and sends edits to setData(), while
 * sizes and merged spans, which data() does not supply, are pushed to the view by
 * applyViewGeometry(). That push follows each model reset and does nothing until attach() has
 * given the model a view. Model indexes are (row, column), whereas the table's own calls take the
 * column first.
 */
#include "areas/text/tablegridmodel.h"

#include "platform/canvas.h"
#include "platform/gbk.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

TableGridModel::TableGridModel(QObject *parent) : QAbstractTableModel(parent), m_table(TableFile::blank(5, 5)) {}

// The sizes are pushed after the reset has ended, because only then do the headers have the new
// table's number of sections.
void TableGridModel::setTable(TableFile table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
    applyViewGeometry();
}

void TableGridModel::refresh()
{
    beginResetModel();
    endResetModel();
    applyViewGeometry();
}

void TableGridModel::invalidateCell(int col, int row)
{
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void TableGridModel::attach(QTableView *view)
{
    m_view = view;
    view->setModel(this);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setStyleSheet(QStringLiteral("QTableView { gridline-color: red; background: black; }"));
    // A dragged width goes straight into the table; cellTextEdited is not emitted for it.
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int size) {
        if (i >= 0 && i < m_table.colCount())
            m_table.colWidths[size_t(i)] = size;
    });
    connect(view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int i, int, int size) {
        if (i >= 0 && i < m_table.rowCount())
            m_table.rowHeights[size_t(i)] = size;
    });
    applyViewGeometry();
}

void TableGridModel::applyViewGeometry()
{
    if (!m_view)
        return;
    m_view->clearSpans();
    for (int c = 0; c < m_table.colCount(); ++c) {
        // Silences the header so that setting a size here does not run the sectionResized handler
        // from attach(), which would replace a stored width of 0 with the 1 shown.
        const QSignalBlocker block(m_view->horizontalHeader());
        m_view->setColumnWidth(c, std::max(1, int(m_table.colWidths[size_t(c)])));
    }
    for (int r = 0; r < m_table.rowCount(); ++r) {
        const QSignalBlocker block(m_view->verticalHeader());
        m_view->setRowHeight(r, std::max(1, int(m_table.rowHeights[size_t(r)])));
    }
    for (int c = 0; c < m_table.colCount(); ++c)
        for (int r = 0; r < m_table.rowCount(); ++r) {
            // Only a block's top-left cell sets the span. Columns 2 to 3 and rows 1 to 3 give
            // setSpan(1, 2, 3, 2): row, column, then the row and column counts.
            const GridRect b = TableGrid::blockOf(m_table, c, r);
            if (b.left == c && b.top == r && (b.right > c || b.bottom > r))
                m_view->setSpan(r, c, b.bottom - b.top + 1, b.right - b.left + 1);
        }
}

// Reduces the selected cells to their bounding rectangle. Without a view, or with neither a
// selection nor a current cell, the result is the default rectangle, the single cell 1, 1.
GridRect TableGridModel::selection() const
{
    GridRect rect;
    if (!m_view || !m_view->selectionModel())
        return rect;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid())
            rect = {current.column(), current.row(), current.column(), current.row()};
        return rect;
    }
    rect = {selected.first().column(), selected.first().row(), selected.first().column(), selected.first().row()};
    for (const QModelIndex &i : selected) {
        rect.left = std::min(rect.left, i.column());
        rect.right = std::max(rect.right, i.column());
        rect.top = std::min(rect.top, i.row());
        rect.bottom = std::max(rect.bottom, i.row());
    }
    return rect;
}

int TableGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int TableGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table.colCount();
}

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TableCell &cell = m_table.cell(index.column(), index.row());
    const bool fixed = index.row() == 0 || index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Gbk::decode(cell.foreText);
    case Qt::BackgroundRole:
        return fixed ? QColor(Qt::lightGray) : QColor(WinColors::toRgb(cell.fillColor()));
    case Qt::ForegroundRole:
        return fixed ? QColor(Qt::black) : QColor(WinColors::toRgb(cell.fontColor()));
    case Qt::FontRole: {
        FontSpec spec;
        spec.name = Gbk::decode(cell.fontName);
        spec.pointSize = cell.fontSize() > 0 ? cell.fontSize() : 9;
        // The style is a set of bits: 5 is bold (1) plus underline (4).
        spec.bold = cell.fontStyle() & 1;
        spec.italic = cell.fontStyle() & 2;
        spec.underline = cell.fontStyle() & 4;
        return FontMetricsProvider::qtFont(spec);
    }
    case Qt::TextAlignmentRole: {
        // The grid tells only modes 3 and 5 apart from the rest and centres every cell vertically.
        const int mode = cell.alignMode();
        const Qt::Alignment h = mode == 3 ? Qt::AlignLeft : mode == 5 ? Qt::AlignRight : Qt::AlignHCenter;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool TableGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    TableCell &cell = m_table.cell(index.column(), index.row());
    const QByteArray text = Gbk::encode(value.toString());
    // Compared after encoding, so closing an editor without a change in the stored bytes reports
    // no edit.
    if (text == cell.foreText)
        return false;
    cell.foreText = text;
    emit dataChanged(index, index);
    emit cellTextEdited();
    return true;
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Title cells stay enabled so they show normally, but the view cannot open an editor on them;
    // setData() itself does not check for them.
    if (index.row() == 0 || index.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
