#pragma once
// The table editor's structure edits on a table file: merging and splitting cells, inserting and
// deleting rows and columns. Column 0 and row 0 are the title column and row; the edits keep every
// merged block inside the table, so each result saves as a file that loads again.

#include "areas/text/tablefile.h"

#include <functional>

// A selection of the grid in column and row numbers, corners included.
struct GridRect {
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;
    bool operator==(const GridRect &) const = default;
};

namespace TableGrid {

// The merged block a cell belongs to (the cell itself when it is not merged).
GridRect blockOf(const TableFile &table, int col, int row);

// Merges the rectangle into one block: every cell takes the attributes of the first cell holding
// text (top row first, then left to right; the top-left cell when none does) and the block as its
// merges; the top-left cell gets that cell's texts, the others' texts are cleared. When more than
// one cell holds text, ask() decides (false: nothing changes). A single cell, a rectangle outside
// the data cells or one that cuts through another block is left unchanged. True when merged.
bool setMerges(TableFile &table, GridRect rect, const std::function<bool()> &ask);

// Splits every block that touches the rectangle into single cells; attributes and texts stay.
void deleteMerges(TableFile &table, GridRect rect);

// Inserts as many rows (columns) as the rectangle spans before its top row (left column); new
// cells take the table's cell defaults. Blocks the insertion cuts are split first.
void insertRows(TableFile &table, GridRect rect);
void insertCols(TableFile &table, GridRect rect);

// Deletes the rows (columns) the rectangle spans. The title row (column) is never deleted, nor the
// last data row (column): false, and nothing changes, when the rectangle holds all of them.
bool deleteRows(TableFile &table, GridRect rect);
bool deleteCols(TableFile &table, GridRect rect);

// A new cell with the table's defaults (alignment, colours, font size, name and style).
TableCell defaultCell(const TableFile &table, int col, int row);

} // namespace TableGrid
