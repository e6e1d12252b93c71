// The table file (byte-exact round trip, refusal of damaged files) and table pages (centring,
// title band, paging, merged cells).
#include "areas/text/tablerenderer.h"
#include "platform/gbk.h"

#include "renderfixture.h"

#include <QtEndian>
#include <gmock/gmock.h>

namespace {

// Offset of the first cell block of a table file (after the banner, header, arrays and records).
qsizetype firstCellOffset(const TableFile &t)
{
    TableFile copy = t;
    copy.cells.clear();
    copy.colWidths.resize(t.colWidths.size());
    const QByteArray all = t.write();
    qsizetype cellsSize = 0;
    for (const TableCell &c : t.cells)
        cellsSize +=
            TableCell::MinBlockSize + c.fontName.size() + c.foreText.size() + c.backText.size() + c.extra.size() + 1;
    return all.size() - cellsSize - t.trailing.size();
}

void setInt(QByteArray &data, qsizetype offset, qint32 value)
{
    qToLittleEndian<qint32>(value, data.data() + offset);
}

// A table of cols x rows whose drawn cells are green with red borders.
TableFile greenTable(int cols, int rows, int width = 80, int height = 30)
{
    TableFile t = TableFile::blank(cols, rows);
    std::fill(t.colWidths.begin(), t.colWidths.end(), width);
    std::fill(t.rowHeights.begin(), t.rowHeights.end(), height);
    for (TableCell &c : t.cells)
        c.setFillColor(0x00FF00);
    return t;
}

struct TableRun {
    RenderFixture f;
    QString area = u"Scr1j1t1"_s;

    TableRun(int w, int h, bool title)
    {
        f.ini.writeInteger(area, u"with"_s, w);
        f.ini.writeInteger(area, u"heigth"_s, h);
        f.ini.writeBool(area + u"n1"_s, u"checktable"_s, title);
    }
    std::vector<QImage> pages(const TableFile &t)
    {
        const TableDrawResult r = drawTable(f.realCtx, t, f.frames, area, true, 1);
        EXPECT_EQ(r.status, TableFile::Status::Ok);
        std::vector<QImage> out;
        for (int m = 1; m <= RenderedFrames::countPageFrames(f.frames, area, 1); ++m)
            out.push_back(Canvas::loadBitmap(RenderedFrames::pageFrame(f.frames, area, 1, m)));
        EXPECT_EQ(int(out.size()), r.pages);
        return out;
    }
};

} // namespace

TEST(TableFile, RoundTripIsByteExact)
{
    TableFile t = TableFile::blank(4, 3);
    t.cell(1, 1).foreText = Gbk::encode(u"价格");
    t.cell(2, 2).backText = "back";
    const QByteArray bytes = t.write();
    EXPECT_TRUE(bytes.startsWith("Discovery EasyGrid Version 1.0"));
    TableFile back;
    ASSERT_EQ(back.read(bytes), TableFile::Status::Ok);
    EXPECT_TRUE(back.bannerValid());
    EXPECT_EQ(back.colCount(), 4);
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(Gbk::decode(back.cell(1, 1).foreText), u"价格"_s);
    EXPECT_EQ(back.clientLineColor(), 0x0000FFu);
    EXPECT_TRUE(back.cellAutoWordBreak());
    EXPECT_EQ(back.write(), bytes);

    // Fields the program does not use survive: odd separators, extra block bytes, trailing bytes,
    // unknown header bytes, a banner that is not the grid's.
    QByteArray odd = bytes;
    odd[16384] = '\x00';      // the banner's separator
    odd[16385 + 30] = '\x07'; // ShowPopup
    odd[0] = 'X';
    const qsizetype cell0 = firstCellOffset(t);
    setInt(odd, cell0, qFromLittleEndian<qint32>(odd.constData() + cell0) + 3);
    odd.insert(cell0 + TableCell::MinBlockSize + back.cells[0].fontName.size(), "xyz");
    odd.append("tail");
    TableFile strange;
    ASSERT_EQ(strange.read(odd), TableFile::Status::Ok);
    EXPECT_FALSE(strange.bannerValid());
    EXPECT_EQ(strange.cells[0].extra, QByteArray("xyz"));
    EXPECT_EQ(strange.trailing, QByteArray("tail"));
    EXPECT_EQ(strange.write(), odd);
}

namespace {

// Little-endian fields appended one after the other, as the grid writes them.
struct Bytes {
    QByteArray data;
    Bytes &i32(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes &u8(quint8 v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes &str(const QByteArray &s)
    {
        i32(qint32(s.size()));
        data.append(s);
        return *this;
    }
    Bytes &zeros(int n)
    {
        data.append(QByteArray(n, '\0'));
        return *this;
    }
    Bytes &sep() { return u8(0xFF); }
};

// A 3 x 2 grid (title column and row included) built field by field from the file's layout, not
// by our writer: cell (2, 1) holds blue "表" on yellow, bold, right-aligned in the middle.
QByteArray handBuiltTable()
{
    Bytes f;
    f.data = QByteArray("Discovery EasyGrid Version 1.0");
    f.zeros(16384 - 30).sep();
    // Grid header.
    f.i32(3).i32(2).i32(64).i32(24).i32(1).i32(1).i32(1); // counts, defaults, fixed, line width
    f.u8(1).u8(0).u8(1).u8(1).u8(1).u8(1).u8(0).u8(1);    // 28-35 flags
    f.i32(0x808080).i32(0x0000FF).i32(0xC0C0C0).i32(0x800000).i32(0xFFFFFF).i32(0x00FFFF); // 36-56 colours
    f.u8(1).u8(3).u8(0x1F).u8(0x00);            // 60 BorderStyle, ScrollBars, Options
    f.u8(0).u8(4).u8(1).u8(0).u8(1);            // 64-68 cell defaults, word break on
    f.i32(1).u8(0).u8(0).u8(1).u8(0).u8(0);     // 69 line width, 73-77
    f.i32(255).i32(10).i32(2);                  // 78-86 lengths
    f.i32(0x000000).i32(9).i32(0x0000FF).u8(0); // 90-102 cell colour, font
    f.str(Gbk::encode(u"宋体"));                // 103 CellFontName
    f.sep().i32(20).i32(70).i32(90);            // ColWidths
    f.sep().i32(0).i32(0).i32(0);               // TabStops
    f.sep().i32(1).i32(1).i32(1);               // ColCanSizes
    f.sep().i32(18).i32(32);                    // RowHeights
    f.sep().i32(1).i32(0);                      // RowCanSizes
    f.sep();
    // Print settings: grid page settings, common page settings.
    f.zeros(288).zeros(344).sep();
    for (int i = 0; i < 6; ++i) // THeader1: int32, byte, int32, string, string
        f.i32(i).u8(1).i32(10 * i).str("Header " + QByteArray::number(i)).str(QByteArray()).sep();
    for (int i = 0; i < 13; ++i) // TTitle1: int32, int32, byte, int32, string, string
        f.i32(i).i32(-i).u8(0).i32(100).str(QByteArray()).str("Title").sep();
    // Cells column by column, rows within a column.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            const bool text = c == 2 && r == 1;
            const QByteArray font = Gbk::encode(u"宋体");
            const QByteArray fore = text ? Gbk::encode(u"表") : QByteArray();
            const QByteArray back = text ? QByteArray("back") : QByteArray();
            f.i32(qint32(88 + font.size() + fore.size() + back.size()));
            f.u8(0).u8(text ? 5 : 4);          // DataStyle, AlignMode
            f.i32(c).i32(r).i32(c).i32(r);     // Merges
            f.zeros(38);                       // grid cell options
            f.i32(text ? 0x00FFFF : 0x000000); // FillColor
            f.i32(12);                         // FontSize
            f.i32(text ? 0xFF0000 : 0x0000FF); // FontColor
            f.u8(text ? 1 : 0).zeros(3);       // FontStyle, reserved
            f.str(font).str(fore).str(back).sep();
        }
    }
    return f.data;
}

} // namespace

TEST(TableFile, HandBuiltFileReadsItsFieldsAndWritesBackByteForByte)
{
    const QByteArray file = handBuiltTable();
    TableFile t;
    ASSERT_EQ(t.read(file), TableFile::Status::Ok);
    EXPECT_TRUE(t.bannerValid());
    EXPECT_EQ(t.colWidths, (std::vector<qint32>{20, 70, 90}));
    EXPECT_EQ(t.rowHeights, (std::vector<qint32>{18, 32}));
    EXPECT_EQ(t.clientLineColor(), 0x0000FFu);
    EXPECT_TRUE(t.cellAutoWordBreak());
    EXPECT_EQ(t.headerInt(TableFile::CellFontSizeOffset), 9);
    EXPECT_EQ(Gbk::decode(t.cellFontName), u"宋体"_s);
    EXPECT_EQ(t.headerRecords.size(), 6u);
    EXPECT_EQ(t.titleRecords.size(), 13u);
    const TableCell &c = t.cell(2, 1);
    EXPECT_EQ(Gbk::decode(c.foreText), u"表"_s);
    EXPECT_EQ(c.backText, QByteArray("back"));
    EXPECT_EQ(c.alignMode(), 5);
    EXPECT_EQ(c.fillColor(), 0x00FFFFu);
    EXPECT_EQ(c.fontColor(), 0xFF0000u);
    EXPECT_EQ(c.fontSize(), 12);
    EXPECT_EQ(c.fontStyle(), 1);
    EXPECT_EQ(c.mergeRight(), 2);
    EXPECT_EQ(c.mergeBottom(), 1);
    EXPECT_TRUE(t.cell(1, 0).foreText.isEmpty());
    EXPECT_EQ(t.write(), file);

    // Drawn: the two cells of row 1 from x = (W - 160) / 2, the text cell yellow with blue ink.
    TableRun run(200, 60, false);
    const std::vector<QImage> pages = run.pages(t);
    ASSERT_EQ(pages.size(), 1u);
    const QSet<WinColor> textCell = colorsIn(pages[0], QRect(20 + 70 + 2, 3, 86, 28));
    EXPECT_EQ(textCell, (QSet<WinColor>{0x00FFFF, 0xFF0000}));
}

TEST(TableFile, DamagedFilesAreRefused)
{
    const TableFile t = TableFile::blank(2, 2);
    const QByteArray good = t.write();
    const qsizetype cell0 = firstCellOffset(t);
    struct Case {
        const char *what;
        qsizetype offset;
        qint32 value;
        TableFile::Status status;
    };
    const qsizetype header = 16385;
    const Case cases[] = {
        {"no columns", header + 0, 0, TableFile::Status::BadCounts},
        {"negative rows", header + 4, -1, TableFile::Status::BadCounts},
        {"more cells than bytes", header + 0, 0x7FFFFFFF, TableFile::Status::BadCounts},
        {"huge rows", header + 4, 100000, TableFile::Status::BadCounts},
        {"negative font name length", header + 103, -4, TableFile::Status::BadString},
        {"font name past the end", header + 103, 0x7FFFFFF0, TableFile::Status::Truncated},
        {"short cell block", cell0, 40, TableFile::Status::BadCell},
        {"cell block past the end", cell0, 0x7FFFFFF0, TableFile::Status::Truncated},
        {"cell string past its block", cell0 + 76, 1000, TableFile::Status::BadString},
        {"merge right outside", cell0 + 4 + 10, 2, TableFile::Status::BadMerges},
        {"merge top negative", cell0 + 4 + 6, -1, TableFile::Status::BadMerges},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        setInt(bad, c.offset, c.value);
        TableFile read;
        EXPECT_EQ(read.read(bad), c.status) << c.what;
        EXPECT_TRUE(read.cells.empty()) << c.what;
    }
    // Every truncation after the banner is refused, never read past the end.
    for (qsizetype n = 16380; n < good.size(); ++n) {
        TableFile read;
        ASSERT_NE(read.read(good.left(n)), TableFile::Status::Ok) << n;
    }
    TableFile none;
    EXPECT_EQ(none.load(u"/nonexistent/x.grd"_s), TableFile::Status::CannotOpen);

    // A refused file draws and writes nothing.
    RenderFixture f;
    const QString path = f.dir.write(u"bad.grd"_s, good.left(good.size() - 10));
    QImage image;
    const TableDrawResult r = DrawTableFile(f.realCtx, f.frames, u"Scr1j1t1"_s, true, 1, path, &image);
    EXPECT_EQ(r.status, TableFile::Status::Truncated);
    EXPECT_EQ(r.pages, 0);
    EXPECT_TRUE(f.frameFiles().isEmpty());
}

TEST(TableRender, CentredWithoutTitleFromRowOne)
{
    TableRun run(200, 100, false);
    TableFile t = greenTable(3, 3); // two drawn columns of 80: x0 = 20
    const auto pages = run.pages(t);
    ASSERT_EQ(pages.size(), 1u);
    const QImage &p = pages[0];
    EXPECT_EQ(p.size(), QSize(200, 100));
    EXPECT_EQ(Canvas::pixel(p, 50, 1), 0x0000FFu) << "top border at y = 1";
    EXPECT_EQ(Canvas::pixel(p, 20, 15), 0x0000FFu) << "left border at x0";
    EXPECT_EQ(Canvas::pixel(p, 100, 15), 0x0000FFu) << "shared border";
    EXPECT_EQ(Canvas::pixel(p, 180, 15), 0x0000FFu) << "right border";
    EXPECT_EQ(Canvas::pixel(p, 50, 15), 0x00FF00u) << "fill";
    EXPECT_EQ(Canvas::pixel(p, 50, 31), 0x0000FFu) << "row border";
    EXPECT_EQ(Canvas::pixel(p, 19, 15), 0u);
    EXPECT_EQ(Canvas::pixel(p, 181, 15), 0u);
    EXPECT_EQ(Canvas::pixel(p, 50, 0), 0u) << "row 0 and column 0 never drawn";
    EXPECT_EQ(Canvas::pixel(p, 50, 62), 0u);
}

TEST(TableRender, PagingCases)
{
    struct Case {
        const char *what;
        int height;
        int rows; // drawn rows (row 0 excluded)
        int pages;
    };
    const Case cases[] = {
        {"all rows fit: one file", 100, 3, 1},
        {"bottom equal to H opens the next page", 91, 5, 3},
        {"one pixel more", 92, 5, 2},
        {"title row only", 100, 0, 1},
        {"a row taller than the page stands alone", 20, 2, 3},
    };
    for (const Case &c : cases) {
        TableRun run(200, c.height, false);
        EXPECT_EQ(int(run.pages(greenTable(3, c.rows + 1)).size()), c.pages) << c.what;
    }
}

TEST(TableRender, TitleBandOnEveryPage)
{
    TableRun run(200, 80, true);
    run.f.ini.writeString(run.area + u"n1"_s, u"TableTitleText"_s, u"价目表"_s);
    run.f.ini.writeString(run.area + u"n1"_s, u"font"_s, u"宋体/11/4/1/0/0"_s); // yellow
    TableFile t = greenTable(2, 6, 80, 20);
    const auto pages = run.pages(t);
    ASSERT_GE(pages.size(), 2u);
    FontMetricsProvider fonts;
    const int band = fonts.charHeight(FontSpec{u"宋体"_s, 11}, u"价") + 4;
    for (const QImage &p : pages) {
        EXPECT_TRUE(colorsIn(p, QRect(0, 0, 200, band - 1)).contains(0x00FFFFu)) << "title in yellow";
        EXPECT_EQ(Canvas::pixel(p, 80, band), 0x0000FFu) << "first row's border under the band";
    }
}

TEST(TableRender, WideTablesStartAtOneAndMergedBlocks)
{
    TableRun run(200, 80, false);
    TableFile t = greenTable(3, 5, 150, 30); // 300 wide: starts at x = 1
    // Column 1, rows 1 to 3 merged in blue; the page breaks after row 2.
    for (int r = 1; r <= 3; ++r) {
        t.cell(1, r).setMerges(1, 1, 1, 3);
        t.cell(1, r).setFillColor(0xFF0000);
    }
    t.cell(1, 1).foreText = "X";
    const auto pages = run.pages(t);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Canvas::pixel(pages[0], 1, 15), 0x0000FFu);
    EXPECT_EQ(Canvas::pixel(pages[0], 0, 15), 0u);
    // First page: the block is cut at the last whole row (one rectangle, no border between rows).
    EXPECT_EQ(Canvas::pixel(pages[0], 10, 31), 0xFF0000u);
    EXPECT_EQ(Canvas::pixel(pages[0], 10, 61), 0x0000FFu);
    // Second page: its remaining cell drawn alone with the block's colour, next to a green cell.
    EXPECT_EQ(Canvas::pixel(pages[1], 10, 15), 0xFF0000u);
    EXPECT_EQ(Canvas::pixel(pages[1], 160, 15), 0x00FF00u);
    EXPECT_TRUE(colorsIn(pages[1], QRect(5, 5, 140, 20)).size() == 1) << "no text on the continued block";
}

TEST(TableRender, CellTextUsesItsColoursAndDrawModeShowsThePageOnly)
{
    TableRun run(200, 50, false);
    TableFile t = greenTable(2, 4);
    for (int align = 0; align < 3; ++align) {
        TableCell &c = t.cell(1, 1 + align);
        c.foreText = Gbk::encode(u"文字");
        c.setAlignMode(align * 4 + 1 > 9 ? 0 : align * 4);
        c.setFontColor(0xFFFFFF);
    }
    QImage image;
    const TableDrawResult r = drawTable(run.f.realCtx, t, run.f.frames, run.area, false, 1, &image);
    EXPECT_EQ(r.pages, 1);
    EXPECT_TRUE(run.f.frameFiles().isEmpty());
    EXPECT_EQ(image.size(), QSize(200, 50));
    const QSet<WinColor> colors = colorsIn(image, QRect(62, 3, 76, 26));
    EXPECT_TRUE(colors.contains(0xFFFFFF)) << "text drawn";
    for (WinColor c : colors)
        EXPECT_TRUE(c == 0xFFFFFF || c == 0x00FF00) << std::hex << c;
}

TEST(TableRender, CellsTooSmallForTheirMarginsShowNoText)
{
    // A column of 5 pixels leaves a text box 2 pixels narrower than nothing; a row taller than
    // the page collapses below the band. Neither shows any of its text.
    TableRun run(200, 20, false);
    TableFile t = greenTable(3, 3, 5, 30);
    for (TableCell &c : t.cells) {
        c.foreText = Gbk::encode(u"中中中"_s);
        c.setFontColor(0xFFFFFF);
        c.setFontSize(12);
    }
    t.colWidths[2] = 60;
    const auto pages = run.pages(t);
    ASSERT_EQ(pages.size(), 3u);
    for (const QImage &p : pages)
        EXPECT_FALSE(colorsIn(p).contains(0xFFFFFF));

    TableRun narrow(200, 100, false);
    TableFile n = greenTable(2, 2, 5, 30);
    n.cell(1, 1).foreText = Gbk::encode(u"中"_s);
    n.cell(1, 1).setFontColor(0xFFFFFF);
    n.cell(1, 1).setFontSize(12);
    QImage image;
    drawTable(narrow.f.realCtx, n, narrow.f.frames, narrow.area, false, 1, &image);
    EXPECT_EQ(colorsIn(image), (QSet<WinColor>{0x000000, 0x0000FF, 0x00FF00}));
}
