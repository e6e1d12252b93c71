#include "areas/text/tablegrid.h"

#include <algorithm>

namespace TableGrid {

namespace {

GridRect normalised(GridRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

bool inside(const GridRect &inner, const GridRect &outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool intersects(const GridRect &a, const GridRect &b)
{
    // Bounds are inclusive: rows 1 to 3 and 3 to 5 intersect, rows 1 to 3 and 4 to 5 do not.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Resets only the bounds; text and formatting stay in each cell. The block must lie inside the
// table, which blockOf() ensures.
void splitBlock(TableFile &table, const GridRect &block)
{
    for (int c = block.left; c <= block.right; ++c)
        for (int r = block.top; r <= block.bottom; ++r)
            table.cell(c, r).setMerges(c, r, c, r);
}

// Splits the blocks that lie across row line `row` (a block with cells above and at or below it).
void splitAcrossRow(TableFile &table, int row)
{
    for (int c = 0; c < table.colCount(); ++c)
        for (int r = 0; r < table.rowCount(); ++r) {
            const GridRect b = blockOf(table, c, r);
            if (b.top < row && b.bottom >= row)
                splitBlock(table, b);
        }
}

void splitAcrossCol(TableFile &table, int col)
{
    for (int c = 0; c < table.colCount(); ++c)
        for (int r = 0; r < table.rowCount(); ++r) {
            const GridRect b = blockOf(table, c, r);
            if (b.left < col && b.right >= col)
                splitBlock(table, b);
        }
}

// Rebuilds the cell array for new column and row lists; source(c, r) gives the old cell or nothing.
template <typename Source> void rebuild(TableFile &table, int cols, int rows, Source source)
{
    // Filled apart from table.cells and swapped in at the end, with the new row count as stride.
    std::vector<TableCell> cells(size_t(cols) * size_t(rows));
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            cells[size_t(c) * size_t(rows) + size_t(r)] = source(c, r);
    table.cells = std::move(cells);
}

void shiftMerges(TableCell &cell, int dCol, int dRow)
{
    cell.setMerges(cell.mergeLeft() + dCol, cell.mergeTop() + dRow, cell.mergeRight() + dCol,
                   cell.mergeBottom() + dRow);
}

} // namespace

GridRect blockOf(const TableFile &table, int col, int row)
{
    const TableCell &cell = table.cell(col, row);
    GridRect b{cell.mergeLeft(), cell.mergeTop(), cell.mergeRight(), cell.mergeBottom()};
    // The block must contain the cell itself and fit the table. A cell at column 2, row 3 whose
    // bounds are all 0 fails this and counts as a block of its own, so callers can index with the
    // result.
    const bool valid = b.left <= col && col <= b.right && b.top <= row && row <= b.bottom && b.left >= 0 &&
                       b.top >= 0 && b.right < table.colCount() && b.bottom < table.rowCount();
    return valid ? b : GridRect{col, row, col, row};
}

TableCell defaultCell(const TableFile &table, int col, int row)
{
    TableCell cell;
    // Formatting comes from the header's cell defaults, so a new cell follows the table's settings
    // and not its neighbours.
    cell.setAlignMode(table.headerByte(TableFile::CellAlignModeOffset));
    cell.setFillColor(WinColor(table.headerInt(TableFile::CellColorOffset)));
    cell.setFontSize(table.headerInt(TableFile::CellFontSizeOffset));
    cell.setFontColor(WinColor(table.headerInt(TableFile::CellFontColorOffset)));
    cell.setFontStyle(table.headerByte(TableFile::CellFontStyleOffset));
    cell.fontName = table.cellFontName;
    cell.setMerges(col, row, col, row);
    return cell;
}

bool setMerges(TableFile &table, GridRect rect, const std::function<bool()> &ask)
{
    rect = normalised(rect);
    // Column 0 and row 0 hold the titles and cannot be merged.
    if (rect.left < 1 || rect.top < 1 || rect.right >= table.colCount() || rect.bottom >= table.rowCount())
        return false;
    if (rect.left == rect.right && rect.top == rect.bottom)
        return false;
    int texted = 0;
    const TableCell *source = nullptr;
    // Goes row by row, unlike the storage order, so the topmost text wins, then the leftmost: text
    // at column 2, row 1 comes before text at column 1, row 2.
    for (int r = rect.top; r <= rect.bottom; ++r)
        for (int c = rect.left; c <= rect.right; ++c) {
            // A block that sticks out of the rectangle refuses the merge. Nothing has been changed
            // up to here.
            if (!inside(blockOf(table, c, r), rect))
                return false;
            const TableCell &cell = table.cell(c, r);
            if (!cell.foreText.isEmpty()) {
                ++texted;
                if (!source)
                    source = &cell;
            }
        }
    // Asks only when more than one text is at stake, since just one survives. An empty ask counts
    // as consent.
    if (texted > 1 && ask && !ask())
        return false;
    // Must be a copy: source points into table.cells, and the loop below overwrites those cells.
    const TableCell model = source ? *source : table.cell(rect.left, rect.top);
    for (int c = rect.left; c <= rect.right; ++c)
        for (int r = rect.top; r <= rect.bottom; ++r) {
            TableCell &cell = table.cell(c, r);
            cell.attributes = model.attributes;
            cell.fontName = model.fontName;
            // Has to follow the attribute copy, which brings along the old bounds of the model
            // cell.
            cell.setMerges(rect.left, rect.top, rect.right, rect.bottom);
            if (c == rect.left && r == rect.top) {
                cell.foreText = model.foreText;
                cell.backText = model.backText;
            } else {
                cell.foreText.clear();
                cell.backText.clear();
            }
        }
    return true;
}

void deleteMerges(TableFile &table, GridRect rect)
{
    rect = normalised(rect);
    for (int c = 0; c < table.colCount(); ++c)
        for (int r = 0; r < table.rowCount(); ++r) {
            const GridRect b = blockOf(table, c, r);
            // Touching the rectangle is enough: the whole block is split, including its cells
            // outside.
            if (intersects(b, rect))
                splitBlock(table, b);
        }
}

void insertRows(TableFile &table, GridRect rect)
{
    rect = normalised(rect);
    // The lower limit keeps the title row first; the upper one, rowCount(), appends after the last
    // row.
    const int at = std::clamp(rect.top, 1, table.rowCount());
    const int n = std::max(1, rect.bottom - rect.top + 1);
    // Must come before the copy below, so that old already holds the split bounds.
    splitAcrossRow(table, at);
    const int cols = table.colCount();
    const int oldRows = table.rowCount();
    // Growing rowHeights changes the stride of table.cell(), so the old cells are read through
    // this copy, whose arrays still match.
    const TableFile old = table;
    const int height = table.headerInt(TableFile::DefaultRowHeightOffset);
    table.rowHeights.insert(table.rowHeights.begin() + at, size_t(n), height > 0 ? height : 30);
    table.rowCanSizes.insert(table.rowCanSizes.begin() + at, size_t(n), 1);
    rebuild(table, cols, oldRows + n, [&](int c, int r) {
        if (r >= at && r < at + n)
            return defaultCell(table, c, r);
        TableCell cell = old.cell(c, r < at ? r : r - n);
        // After the split a block lies wholly above the line or wholly at or below it, so its top
        // decides. With at 3 and n 2, new row 6 comes from old row 4, and a block over rows 3 to 4
        // becomes 5 to 6.
        if (cell.mergeTop() >= at)
            shiftMerges(cell, 0, n);
        return cell;
    });
}

void insertCols(TableFile &table, GridRect rect)
{
    rect = normalised(rect);
    const int at = std::clamp(rect.left, 1, table.colCount());
    const int n = std::max(1, rect.right - rect.left + 1);
    splitAcrossCol(table, at);
    const int rows = table.rowCount();
    const int oldCols = table.colCount();
    const TableFile old = table;
    const int width = table.headerInt(TableFile::DefaultColWidthOffset);
    // The three column arrays must grow together: colCount() follows colWidths alone.
    table.colWidths.insert(table.colWidths.begin() + at, size_t(n), width > 0 ? width : 80);
    table.tabStops.insert(table.tabStops.begin() + at, size_t(n), 1);
    table.colCanSizes.insert(table.colCanSizes.begin() + at, size_t(n), 1);
    // The cell array is indexed by the new row count already (rows did not change).
    rebuild(table, oldCols + n, rows, [&](int c, int r) {
        if (c >= at && c < at + n)
            return defaultCell(table, c, r);
        TableCell cell = old.cell(c < at ? c : c - n, r);
        if (cell.mergeLeft() >= at)
            shiftMerges(cell, n, 0);
        return cell;
    });
}

// Returns false, with the table untouched, when no row would be removed or no row besides the
// title would remain.
bool deleteRows(TableFile &table, GridRect rect)
{
    rect = normalised(rect);
    const int first = std::max(1, rect.top);
    const int last = std::min(table.rowCount() - 1, rect.bottom);
    // With five rows, deleting 1 to 3 is allowed, but 1 to 4 is refused because 4 >= 4.
    if (first > last || last - first + 1 >= table.rowCount() - 1)
        return false;
    const int n = last - first + 1;
    // Blocks that reach into the deleted rows are split, so no block spans a removed row.
    deleteMerges(table, {0, first, table.colCount() - 1, last});
    const int cols = table.colCount();
    const TableFile old = table;
    table.rowHeights.erase(table.rowHeights.begin() + first, table.rowHeights.begin() + last + 1);
    table.rowCanSizes.erase(table.rowCanSizes.begin() + first, table.rowCanSizes.begin() + last + 1);
    rebuild(table, cols, old.rowCount() - n, [&](int c, int r) {
        // Deleting rows 2 to 3 makes new row 3 come from old row 5, and a block that began at row
        // 5 now begins at 3.
        TableCell cell = old.cell(c, r < first ? r : r + n);
        if (cell.mergeTop() > last)
            shiftMerges(cell, 0, -n);
        return cell;
    });
    return true;
}

bool deleteCols(TableFile &table, GridRect rect)
{
    rect = normalised(rect);
    const int first = std::max(1, rect.left);
    const int last = std::min(table.colCount() - 1, rect.right);
    if (first > last || last - first + 1 >= table.colCount() - 1)
        return false;
    const int n = last - first + 1;
    // The range spans the full height, so each block that reaches into a deleted column is split
    // before the copy is taken.
    deleteMerges(table, {first, 0, last, table.rowCount() - 1});
    const int rows = table.rowCount();
    const TableFile old = table;
    table.colWidths.erase(table.colWidths.begin() + first, table.colWidths.begin() + last + 1);
    table.tabStops.erase(table.tabStops.begin() + first, table.tabStops.begin() + last + 1);
    table.colCanSizes.erase(table.colCanSizes.begin() + first, table.colCanSizes.begin() + last + 1);
    rebuild(table, old.colCount() - n, rows, [&](int c, int r) {
        TableCell cell = old.cell(c < first ? c : c + n, r);
        if (cell.mergeLeft() > last)
            shiftMerges(cell, -n, 0);
        return cell;
    });
    return true;
}

} // namespace TableGrid
