#pragma once
// A table page drawn into bitmaps of the area's size: an optional title band, then the table
// centred horizontally and cut into pages where its rows no longer fit the area's height.

#include "areas/text/renderedframes.h"
#include "areas/text/tablefile.h"

struct TableDrawResult {
    TableFile::Status status = TableFile::Status::Ok; // a refused file draws and writes nothing
    int pages = 0;                                    // pages drawn
    bool written = true;                              // false when a page file could not be written
};

// The page keys "TableTitleText", "checktable" and "font" of section + "n" + pageNumber, the
// area's "with" and "heigth". saveToFiles: every page as prefix + section + "n" + pageNumber + "b"
// + m + ".bmp"; otherwise the first page into areaImage.
TableDrawResult DrawTableFile(const RenderContext &ctx, const QString &prefix, const QString &section, bool saveToFiles,
                              int pageNumber, const QString &tableFilePath, QImage *areaImage = nullptr);

// The same for a table already read.
TableDrawResult drawTable(const RenderContext &ctx, const TableFile &table, const QString &prefix,
                          const QString &section, bool saveToFiles, int pageNumber, QImage *areaImage = nullptr);
