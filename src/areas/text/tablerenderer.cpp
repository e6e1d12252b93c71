/*
 * Draws a table row by row onto one bitmap that is reused for each page. DrawTableFile() loads the
 * table and passes it to drawTable(), which decides where pages break, while TablePainter turns
 * columns and rows into pixel positions and draws the cells. The painter's x0 and y0 have to be
 * set before startPage(), since the row positions it caches build on y0. Each finished page is
 * either saved as a frame or copied to the area image, and in the second case drawing ends after
 * the first page.
 */
#include "areas/text/tablerenderer.h"

#include "platform/gbk.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Positions are added up in 64 bits and cut to this range, 16777216 either way, only when handed
// to the canvas, so differences between two of them still fit an int.
constexpr qint64 kCoordLimit = 1 << 24;

int clampCoord(qint64 v)
{
    return int(qBound(-kCoordLimit, v, kCoordLimit));
}

// The table title font record: face/size/colour index/bold/italic/underline, the underline
// field being the rest of the text.
FontSpec titleFont(const QString &record)
{
    // Missing fields read as empty text, so a short record gives size 11 and zeros for the rest.
    // "A/12/1/1/0/1" gives size 12, colour index 1, bold and underline without italic.
    const QStringList f = record.split(u'/');
    FontSpec font;
    font.name = f.value(0);
    bool ok = false;
    const int size = f.value(1).trimmed().toInt(&ok);
    font.pointSize = ok ? size : 11;
    font.color = RenderedFrames::tableColor(f.value(2).trimmed().toInt());
    font.bold = f.value(3).trimmed().toInt() != 0;
    font.italic = f.value(4).trimmed().toInt() != 0;
    // With a seventh field the joined rest is no longer a number: "1/0" reads as 0, not
    // underlined.
    font.underline = f.size() > 5 && f.mid(5).join(u'/').trimmed().toInt() != 0;
    return font;
}

// Holds the column edges for the whole table and, per page, the row edges and the cells already
// covered.
class TablePainter {
public:
    TablePainter(const TableFile &table, int width, int height) : t(table), W(width), H(height)
    {
        cols = t.colCount();
        rows = t.rowCount();
        // One entry more than there are columns, so the last one is the table's width. With widths
        // 40, 30 and 50 the entries are 0, 0, 30 and 80.
        colLeft.assign(size_t(cols) + 1, 0);
        // colLeft[c] = widths of columns 1 .. c - 1 (column 0 is never drawn).
        for (int c = 1; c <= cols; ++c)
            colLeft[size_t(c)] = colLeft[size_t(c - 1)] + (c - 1 >= 1 ? t.colWidths[size_t(c - 1)] : 0);
        marks.assign(size_t(cols) * size_t(rows), false);
    }

    qint64 tableWidth() const { return colLeft[size_t(cols)]; }
    // X0 + widths of columns 1 .. c (the right edge of column c).
    qint64 rightOf(int c) const { return x0 + colLeft[size_t(c) + 1]; }
    qint64 leftOf(int c) const { return x0 + colLeft[size_t(c)]; }

    void startPage(int firstRow)
    {
        // Clearing the marks makes the cells of a block cut by the page break drawable again. A
        // block of several rows opens only in its top row, so on the new page its remaining cells
        // are drawn one by one.
        first = firstRow;
        std::fill(marks.begin(), marks.end(), false);
        sums.clear();
        stopped = false;
    }

    // Y0 plus the heights of rows first .. n, stopping before the row that would reach H.
    qint64 verticalSum(int n)
    {
        // The row above the page's first has its lower edge at y0, which gives drawCell() the top
        // of the first row.
        if (n < first)
            return y0;
        while (int(sums.size()) <= n - first) {
            const qint64 prev = sums.empty() ? y0 : sums.back();
            const int row = first + int(sums.size());
            // Once a row does not fit, it and the later ones add nothing, so a block reaching past
            // the page ends at the last row that fits. With y0 20, H 100 and three rows of 30 the
            // sums are 50, 80 and 80.
            if (!stopped && prev + t.rowHeights[size_t(row)] >= H)
                stopped = true;
            sums.push_back(stopped ? prev : prev + t.rowHeights[size_t(row)]);
        }
        return sums[size_t(n - first)];
    }

    void drawCell(Canvas &canvas, int c, int r)
    {
        const TableCell &e = t.cell(c, r);
        const int top = e.mergeTop(), right = e.mergeRight(), bottom = e.mergeBottom();
        const qint64 x = leftOf(c);
        const qint64 y = verticalSum(r - 1);
        qint64 x2, y2;
        // A block within one row opens at whichever of its cells comes first; one of several rows
        // opens only in its top row. Other cells are drawn alone.
        const bool opens = (top == bottom && right != c) || (top != bottom && top == r);
        if (!opens) {
            x2 = rightOf(c);
            y2 = verticalSum(r);
            marks[size_t(c) * size_t(rows) + size_t(r)] = true;
        } else {
            x2 = rightOf(right);
            y2 = verticalSum(bottom);
            // Marks every cell the block covers, so that drawTable() does not paint over it later.
            for (int cc = c; cc <= right; ++cc)
                for (int rr = top; rr <= bottom; ++rr)
                    marks[size_t(cc) * size_t(rows) + size_t(rr)] = true;
        }
        canvas.setBrushColor(e.fillColor());
        canvas.setPenColor(t.clientLineColor());
        canvas.rectangle(clampCoord(x), clampCoord(y), clampCoord(x2 + 1), clampCoord(y2 + 1));

        if (e.foreText.isEmpty())
            return;
        FontSpec font;
        font.name = Gbk::decode(e.fontName);
        font.pointSize = e.fontSize();
        font.color = e.fontColor();
        font.bold = e.fontStyle() & 1;
        font.italic = e.fontStyle() & 2;
        font.underline = e.fontStyle() & 4;
        font.strikeOut = e.fontStyle() & 8;
        canvas.setFont(font);
        const QString text = Gbk::decode(e.foreText);
        const unsigned wordBreak = t.cellAutoWordBreak() ? DrawTextFlags::WordBreak : 0;
        // The text box keeps 4 pixels from the left and top and 3 from the right and bottom: a
        // cell from 10 to 60 leaves 14 to 57.
        const int bl = clampCoord(x + 4), bt = clampCoord(y + 4), br = clampCoord(x2 - 3), bb = clampCoord(y2 - 3);
        const QRect box(QPoint(bl, bt), QSize(br - bl, bb - bt));
        // Measures without drawing, because middle and bottom placement need the text's height
        // first.
        const int th = canvas.drawText(box, text, DrawTextFlags::CalcRect | wordBreak);
        int placedTop = bt;
        unsigned horizontal = DrawTextFlags::Left;
        // Modes 0 to 8 form a three by three grid: the remainder by 3 picks left, centre or right,
        // the quotient top, middle or bottom. Mode 5 is middle right; values outside the grid fall
        // to top left.
        switch (e.alignMode()) {
        case 1:
        case 4:
        case 7:
            horizontal = DrawTextFlags::Center;
            break;
        case 2:
        case 5:
        case 8:
            horizontal = DrawTextFlags::Right;
            break;
        default:
            break;
        }
        switch (e.alignMode()) {
        case 3:
        case 4:
        case 5:
            // A box from 14 to 57 with text 13 high starts it at 14 + 30 / 2 = 29. Text taller
            // than the box starts above it.
            placedTop = bt + (bb - bt - th) / 2;
            break;
        case 6:
        case 7:
        case 8:
            placedTop = bb - th;
            break;
        default:
            break;
        }
        canvas.drawText(QRect(QPoint(bl, placedTop), QSize(br - bl, bb - placedTop)), text, horizontal | wordBreak);
    }

    // Held by reference, so the table must outlive the painter.
    const TableFile &t;
    const int W, H;
    int cols = 0, rows = 0;
    std::vector<qint64> colLeft;
    std::vector<bool> marks;
    qint64 x0 = 1, y0 = 1;
    int first = 1;
    std::vector<qint64> sums;
    bool stopped = false;
};

} // namespace

TableDrawResult drawTable(const RenderContext &ctx, const TableFile &table, const QString &prefix,
                          const QString &section, bool saveToFiles, int pageNumber, QImage *areaImage)
{
    TableDrawResult result;
    const int w = RenderedFrames::areaWidth(ctx.project, section);
    const int h = RenderedFrames::areaHeight(ctx.project, section);
    // Leaves before any drawing: no pages, written still true, and the area image untouched.
    if (w < 1 || h < 1 || table.colCount() < 1 || table.rowCount() < 1)
        return result;
    const QString page = section + u'n' + QString::number(pageNumber);
    const QString titleText = ctx.project.readString(page, u"TableTitleText"_s, u"表格"_s);
    const bool showTitle = ctx.project.readBool(page, u"checktable"_s, true);
    const FontSpec font = titleFont(ctx.project.readString(page, u"font"_s, u"宋体/11/0/0/0/0"_s));

    QImage bitmap = Canvas::makeBitmap(w, h, WinColors::Black);
    Canvas canvas(bitmap);
    TablePainter p(table, w, h);
    // A 120 wide table in a 200 wide area starts at 40; one wider than the area starts at 1 and
    // runs off the right.
    p.x0 = qMax<qint64>(1, (qint64(w) - p.tableWidth()) / 2);

    auto drawTitle = [&]() {
        // The fill also wipes the previous page from the shared bitmap, so it is needed even
        // without a title.
        canvas.fill(WinColors::Black);
        if (!showTitle)
            return;
        canvas.setFont(font);
        canvas.setBrushColor(WinColors::Black);
        canvas.textOut((w - canvas.textWidth(titleText)) / 2, 2, titleText);
    };
    auto finishPage = [&]() {
        ++result.pages;
        if (saveToFiles) {
            // A failed save is remembered, but the following pages are still drawn and saved.
            if (!Canvas::saveBitmap(bitmap, RenderedFrames::pageFrame(prefix, section, pageNumber, result.pages)))
                result.written = false;
        } else {
            RenderedFrames::copyToAreaImage(areaImage, bitmap);
        }
    };

    drawTitle();
    if (showTitle) {
        canvas.setFont(font);
        p.y0 = canvas.textHeight() + 4;
    } else {
        p.y0 = 1;
    }
    qint64 bottom = p.y0;
    p.startPage(1);
    for (int r = 1; r < table.rowCount(); ++r) {
        bottom += table.rowHeights[size_t(r)];
        // Uses the same limit as verticalSum(), so both agree on the last row of a page. With h
        // 100, y0 20 and rows of 30, bottom reaches 110 at row 3, which opens the next page with
        // bottom at 50. The test is made once per row, so a row too tall for any page still moves
        // on.
        if (bottom >= h) {
            finishPage();
            if (!saveToFiles)
                return result;
            drawTitle();
            bottom = table.rowHeights[size_t(r)] + p.y0;
            p.startPage(r);
        }
        for (int c = 1; c < table.colCount(); ++c) {
            if (!p.marks[size_t(c) * size_t(table.rowCount()) + size_t(r)])
                p.drawCell(canvas, c, r);
        }
    }
    // The page in progress is still unsaved here; a table with only its title row also gives one
    // page this way.
    finishPage();
    return result;
}

TableDrawResult DrawTableFile(const RenderContext &ctx, const QString &prefix, const QString &section, bool saveToFiles,
                              int pageNumber, const QString &tableFilePath, QImage *areaImage)
{
    TableFile table;
    const TableFile::Status status = table.load(tableFilePath);
    if (status != TableFile::Status::Ok) {
        TableDrawResult result;
        result.status = status;
        return result;
    }
    return drawTable(ctx, table, prefix, section, saveToFiles, pageNumber, areaImage);
}
