#pragma once
// The table file (".grd") of a table page: a 16384-byte banner block, the grid header, column
// and row arrays, print settings, then one block per cell, column by column. Little-endian.
// Every field is kept as read, those the program does not use included, so a file read and
// written back is the same byte for byte.

#include "platform/canvas.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One cell as stored: its 72 attribute bytes and three strings (GBK bytes).
struct TableCell {
    static constexpr int AttributeSize = 72;
    static constexpr int MinBlockSize = 88;

    QByteArray attributes = QByteArray(AttributeSize, '\0');
    QByteArray fontName;
    QByteArray foreText;
    QByteArray backText;
    QByteArray extra;        // block bytes after the three strings, kept as read
    char separator = '\xFF'; // the byte after the block

    int dataStyle() const;
    int alignMode() const;
    void setAlignMode(int mode);
    // Merges: left, top, right and bottom column and row of the cell's merged block.
    int mergeLeft() const;
    int mergeTop() const;
    int mergeRight() const;
    int mergeBottom() const;
    void setMerges(int left, int top, int right, int bottom);
    WinColor fillColor() const;
    void setFillColor(WinColor color);
    int fontSize() const;
    void setFontSize(int points);
    WinColor fontColor() const;
    void setFontColor(WinColor color);
    int fontStyle() const; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    void setFontStyle(int style);
};

class TableFile {
public:
    enum class Status {
        Ok,
        CannotOpen, // the file cannot be read
        Truncated,  // the file ends inside a field
        BadCounts,  // column or row count below 1, or more cells than the file can hold
        BadString,  // a string length below 0 or past the end of its block or the file
        BadCell,    // a cell block shorter than its fixed part or longer than the file
        BadMerges,  // a merged block outside the table
    };

    static constexpr int BannerSize = 16384;
    static constexpr int HeaderFixedSize = 103; // up to CellFontName
    static constexpr int PageSettingsSize = 288 + 344;
    static const char Banner[]; // "Discovery EasyGrid Version 1.0"

    // Header field offsets (from the start of the grid header).
    enum HeaderOffset {
        ColCountOffset = 0,
        RowCountOffset = 4,
        DefaultColWidthOffset = 8,
        DefaultRowHeightOffset = 12,
        FixedColsOffset = 16,
        FixedRowsOffset = 20,
        GridLineWidthOffset = 24,
        GridCanFillOffset = 29,
        AlwaysDrawFocusOffset = 34,
        ClientSizeableOffset = 35,
        FixedLineColorOffset = 36,
        ClientLineColorOffset = 40,
        TitleColorOffset = 44,
        HighLightColorOffset = 48,
        HighLightTextColorOffset = 52,
        FocusedTitleColorOffset = 56,
        OptionsOffset = 62,
        CellAlignModeOffset = 65,
        CellShowForeTextOffset = 66,
        CellAutoWordBreakOffset = 68,
        CellZeroNullOffset = 76,
        CellColorOffset = 90,
        CellFontSizeOffset = 94,
        CellFontColorOffset = 98,
        CellFontStyleOffset = 102,
    };

    // Reads a whole file's bytes. Nothing is read outside data; on failure the object is empty.
    Status read(const QByteArray &data);
    Status load(const QString &path);
    QByteArray write() const;
    bool save(const QString &path) const;

    // True when the banner block starts with the banner text (the grid refuses other files).
    bool bannerValid() const;

    int colCount() const { return int(colWidths.size()); }
    int rowCount() const { return int(rowHeights.size()); }
    const TableCell &cell(int col, int row) const { return cells[size_t(col) * rowHeights.size() + size_t(row)]; }
    TableCell &cell(int col, int row) { return cells[size_t(col) * rowHeights.size() + size_t(row)]; }

    WinColor clientLineColor() const { return WinColor(headerInt(ClientLineColorOffset)); }
    bool cellAutoWordBreak() const { return headerByte(CellAutoWordBreakOffset) != 0; }

    qint32 headerInt(int offset) const;
    quint8 headerByte(int offset) const;
    void setHeaderInt(int offset, qint32 value);
    void setHeaderByte(int offset, quint8 value);

    // A table of cols x rows (title column and row included) with the table editor's settings:
    // columns of 80 and rows of 30 pixels, red borders, cells black with red 9-point "宋体" text,
    // centred, word breaking on.
    static TableFile blank(int cols, int rows);

    QByteArray banner;                     // BannerSize bytes
    QByteArray header;                     // HeaderFixedSize bytes; ColCount and RowCount follow the arrays
    QByteArray cellFontName;               // GBK bytes
    std::vector<qint32> colWidths;         // ColCount
    std::vector<qint32> tabStops;          // ColCount
    std::vector<qint32> colCanSizes;       // ColCount
    std::vector<qint32> rowHeights;        // RowCount
    std::vector<qint32> rowCanSizes;       // RowCount
    QByteArray pageSettings;               // PageSettingsSize bytes
    std::vector<QByteArray> headerRecords; // 6 records, raw
    std::vector<QByteArray> titleRecords;  // 13 records, raw
    std::vector<TableCell> cells;          // column by column
    QByteArray separators;                 // the separator bytes outside cells, in file order
    QByteArray trailing;                   // bytes after the last cell, kept as read
};
