/*
 * Parses the bytes of a table file into a TableFile and turns one back into bytes. read() moves a
 * bounds-checked cursor through the fields in file order, fills a local table and hands it over
 * only once the whole input is accepted. write() emits the same fields in the same order, so a
 * change to one needs the matching change in the other. Header and cell attributes stay raw byte
 * arrays that the accessors decode at fixed offsets. Separator bytes outside the cells are
 * collected in file order and replayed by position.
 */
#include "areas/text/tablefile.h"

#include "platform/gbk.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

const char TableFile::Banner[] = "Discovery EasyGrid Version 1.0";

namespace {

// Length of the banner text without its terminating null.
constexpr int kBannerTextSize = 30;
constexpr int kHeaderRecords = 6;
constexpr int kTitleRecords = 13;
// One separator after the banner, six around the five arrays, one after the page settings and one
// after each record: 1 + 6 + 1 + 6 + 13 = 27.
constexpr int kSeparatorsBeforeCells = 1 + 6 + 1 + kHeaderRecords + kTitleRecords;

// Cell attribute offsets.
constexpr int kAlignMode = 1;
// Fields are packed without padding: the single bytes at 0 and 1 push these ints to 2, 6, 10 and
// 14. They are unaligned, so they go through the endian helpers and not through a qint32 pointer.
constexpr int kMergeLeft = 2;
constexpr int kMergeTop = 6;
constexpr int kMergeRight = 10;
constexpr int kMergeBottom = 14;
constexpr int kFillColor = 56;
constexpr int kFontSize = 60;
constexpr int kFontColor = 64;
constexpr int kFontStyle = 68;

// Does no bounds check: the caller must make sure that offset + 4 lies within bytes.
qint32 getInt(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Same precondition as getInt. The non-const data() detaches a shared array first, so other copies
// of it keep their value.
void putInt(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

void appendInt(QByteArray &out, qint32 value)
{
    char b[4];
    qToLittleEndian<qint32>(value, b);
    out.append(b, 4);
}

void appendString(QByteArray &out, const QByteArray &s)
{
    appendInt(out, qint32(s.size()));
    out.append(s);
}

// A cursor over the file that never reads past its end.
class Input {
public:
    explicit Input(const QByteArray &data) : m_data(data) {}

    qsizetype remaining() const { return m_data.size() - m_pos; }
    qsizetype pos() const { return m_pos; }

    bool bytes(qsizetype n, QByteArray &out)
    {
        // On failure neither the cursor nor out changes.
        if (n < 0 || n > remaining())
            return false;
        out = m_data.mid(m_pos, n);
        m_pos += n;
        return true;
    }
    bool int32(qint32 &v)
    {
        if (remaining() < 4)
            return false;
        v = qFromLittleEndian<qint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool byte(char &c)
    {
        if (remaining() < 1)
            return false;
        c = m_data[m_pos++];
        return true;
    }
    // A string: int32 count and that many bytes; status tells a bad count from a short file.
    TableFile::Status string(QByteArray &out)
    {
        qint32 n = 0;
        if (!int32(n))
            return TableFile::Status::Truncated;
        // A negative count cannot come from a short file, so it is reported as a bad string, while
        // a count larger than the rest of the file counts as truncation.
        if (n < 0)
            return TableFile::Status::BadString;
        if (n > remaining())
            return TableFile::Status::Truncated;
        bytes(n, out);
        return TableFile::Status::Ok;
    }
    bool ints(qsizetype count, std::vector<qint32> &out)
    {
        // Dividing the remaining bytes avoids a count * 4 that could overflow, and it bounds the
        // resize by the size of the input. After this check the int32() calls below cannot fail,
        // so their results are ignored.
        if (count < 0 || count > remaining() / 4)
            return false;
        out.resize(size_t(count));
        for (qint32 &v : out)
            int32(v);
        return true;
    }

private:
    // Held by reference: the byte array must outlive the cursor.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

// A record of the print settings: its fixed part, then two strings; kept raw.
TableFile::Status readRecord(Input &in, int fixedSize, QByteArray &raw)
{
    QByteArray fixed, s1, s2;
    if (!in.bytes(fixedSize, fixed))
        return TableFile::Status::Truncated;
    TableFile::Status st = in.string(s1);
    if (st != TableFile::Status::Ok)
        return st;
    st = in.string(s2);
    if (st != TableFile::Status::Ok)
        return st;
    // Putting the lengths back in front of the strings restores the bytes as they stood in the
    // file. A fixed part of 9 with strings of 3 and 0 bytes gives 9 + 7 + 4 = 20 bytes.
    raw = fixed;
    appendString(raw, s1);
    appendString(raw, s2);
    return TableFile::Status::Ok;
}

// The three strings of a cell block, read inside the block only.
TableFile::Status readCellStrings(const QByteArray &block, TableCell &cell)
{
    // Skips the block's own length and the attributes, 4 + 72 = 76. Three empty strings add 12
    // bytes of counts, which gives the 88 of MinBlockSize.
    qsizetype pos = 4 + TableCell::AttributeSize;
    QByteArray *targets[3] = {&cell.fontName, &cell.foreText, &cell.backText};
    for (QByteArray *t : targets) {
        if (block.size() - pos < 4)
            return TableFile::Status::BadString;
        const qint32 n = getInt(block, int(pos));
        pos += 4;
        // A count that overruns the block is a bad string even when the file goes on, so one cell
        // cannot take bytes of the next. Subtracting pos keeps the comparison free of overflow.
        if (n < 0 || n > block.size() - pos)
            return TableFile::Status::BadString;
        *t = block.mid(pos, n);
        pos += n;
    }
    cell.extra = block.mid(pos);
    return TableFile::Status::Ok;
}

} // namespace

// ---------------------------------------------------------------------------------------------

int TableCell::dataStyle() const
{
    // The cast to quint8 makes bytes from 0x80 up read as 128 to 255, not as negative numbers
    // where char is signed.
    return quint8(attributes[0]);
}
int TableCell::alignMode() const
{
    return quint8(attributes[kAlignMode]);
}
void TableCell::setAlignMode(int mode)
{
    // Keeps the low eight bits only: 256 would be stored as 0.
    attributes[kAlignMode] = char(mode);
}
int TableCell::mergeLeft() const
{
    return getInt(attributes, kMergeLeft);
}
int TableCell::mergeTop() const
{
    return getInt(attributes, kMergeTop);
}
int TableCell::mergeRight() const
{
    return getInt(attributes, kMergeRight);
}
int TableCell::mergeBottom() const
{
    return getInt(attributes, kMergeBottom);
}
void TableCell::setMerges(int left, int top, int right, int bottom)
{
    // Stores the four values unchecked. They must lie inside the table, or read() will refuse the
    // written file with BadMerges.
    putInt(attributes, kMergeLeft, left);
    putInt(attributes, kMergeTop, top);
    putInt(attributes, kMergeRight, right);
    putInt(attributes, kMergeBottom, bottom);
}
WinColor TableCell::fillColor() const
{
    return WinColor(getInt(attributes, kFillColor));
}
void TableCell::setFillColor(WinColor color)
{
    putInt(attributes, kFillColor, qint32(color));
}
int TableCell::fontSize() const
{
    return getInt(attributes, kFontSize);
}
void TableCell::setFontSize(int points)
{
    putInt(attributes, kFontSize, points);
}
WinColor TableCell::fontColor() const
{
    return WinColor(getInt(attributes, kFontColor));
}
void TableCell::setFontColor(WinColor color)
{
    putInt(attributes, kFontColor, qint32(color));
}
int TableCell::fontStyle() const
{
    return quint8(attributes[kFontStyle]);
}
void TableCell::setFontStyle(int style)
{
    attributes[kFontStyle] = char(style);
}

// ---------------------------------------------------------------------------------------------

qint32 TableFile::headerInt(int offset) const
{
    // An offset outside the header gives 0, which also covers the empty header of a
    // default-constructed table. In a 103-byte header the last int that fits starts at 99.
    return offset >= 0 && offset + 4 <= header.size() ? getInt(header, offset) : 0;
}

quint8 TableFile::headerByte(int offset) const
{
    return offset >= 0 && offset < header.size() ? quint8(header[offset]) : 0;
}

void TableFile::setHeaderInt(int offset, qint32 value)
{
    // Writes outside the header are dropped and the header is not grown, so it must have its full
    // size before any setter is called.
    if (offset >= 0 && offset + 4 <= header.size())
        putInt(header, offset, value);
}

void TableFile::setHeaderByte(int offset, quint8 value)
{
    if (offset >= 0 && offset < header.size())
        header[offset] = char(value);
}

bool TableFile::bannerValid() const
{
    // read() accepts any banner bytes, so a caller that wants only genuine grid files has to ask
    // here after loading.
    return banner.size() >= kBannerTextSize && banner.startsWith(QByteArrayView(Banner, kBannerTextSize));
}

TableFile::Status TableFile::read(const QByteArray &data)
{
    *this = TableFile{};
    // Each early return below drops this local table and leaves the object in the empty state set
    // above.
    TableFile t;
    Input in(data);
    char sep = 0;
    auto separator = [&]() {
        if (!in.byte(sep))
            return false;
        t.separators.append(sep);
        return true;
    };

    // The || chains here and below follow the file order. Each call moves the cursor, so the
    // operands cannot be swapped.
    if (!in.bytes(BannerSize, t.banner) || !separator())
        return Status::Truncated;
    if (!in.bytes(HeaderFixedSize, t.header))
        return Status::Truncated;
    Status st = in.string(t.cellFontName);
    if (st != Status::Ok)
        return st;
    const qint32 cols = getInt(t.header, ColCountOffset);
    const qint32 rows = getInt(t.header, RowCountOffset);
    if (cols < 1 || rows < 1)
        return Status::BadCounts;
    // Every cell takes at least its fixed block and a separator: refuse counts the file cannot hold
    // before anything is allocated for them.
    const qint64 cellCount = qint64(cols) * qint64(rows);
    // The product is taken in 64 bits, where two qint32 values cannot overflow. A cell needs at
    // least 88 + 1 = 89 bytes, so 890 remaining bytes allow at most 10 cells.
    if (cellCount > in.remaining() / (TableCell::MinBlockSize + 1))
        return Status::BadCounts;

    if (!separator() || !in.ints(cols, t.colWidths) || !separator() || !in.ints(cols, t.tabStops) || !separator() ||
        !in.ints(cols, t.colCanSizes) || !separator() || !in.ints(rows, t.rowHeights) || !separator() ||
        !in.ints(rows, t.rowCanSizes) || !separator())
        return Status::Truncated;
    if (!in.bytes(PageSettingsSize, t.pageSettings) || !separator())
        return Status::Truncated;
    for (int i = 0; i < kHeaderRecords; ++i) {
        QByteArray raw;
        st = readRecord(in, 4 + 1 + 4, raw);
        if (st != Status::Ok)
            return st;
        t.headerRecords.push_back(raw);
        if (!separator())
            return Status::Truncated;
    }
    for (int i = 0; i < kTitleRecords; ++i) {
        QByteArray raw;
        st = readRecord(in, 4 + 4 + 1 + 4, raw);
        if (st != Status::Ok)
            return st;
        t.titleRecords.push_back(raw);
        if (!separator())
            return Status::Truncated;
    }

    // The arrays and records have used up input since the first check, so the count is tested
    // again against what is left before the cells are allocated.
    if (cellCount > in.remaining() / (TableCell::MinBlockSize + 1))
        return Status::Truncated;
    t.cells.resize(size_t(cellCount));
    for (qint64 k = 0; k < cellCount; ++k) {
        TableCell &cell = t.cells[size_t(k)];
        qint32 length = 0;
        if (in.remaining() < 4)
            return Status::Truncated;
        // Peeks at the length without moving the cursor, because the length counts its own four
        // bytes and the block is then taken whole.
        length = qFromLittleEndian<qint32>(data.constData() + in.pos());
        if (length < TableCell::MinBlockSize)
            return Status::BadCell;
        if (length > in.remaining())
            return Status::Truncated;
        QByteArray block;
        // Cannot fail, since length was just checked against the remaining bytes.
        in.bytes(length, block);
        cell.attributes = block.mid(4, TableCell::AttributeSize);
        st = readCellStrings(block, cell);
        if (st != Status::Ok)
            return st;
        if (!in.byte(cell.separator))
            return Status::Truncated;
    }
    // Runs once all cells are in and tests ranges only: a left of 3 with a right of 1 passes in a
    // table of five columns. TableGrid::blockOf() deals with such inconsistent values.
    for (const TableCell &cell : t.cells) {
        const auto inCols = [&](qint32 v) { return v >= 0 && v < cols; };
        const auto inRows = [&](qint32 v) { return v >= 0 && v < rows; };
        if (!inCols(cell.mergeLeft()) || !inCols(cell.mergeRight()) || !inRows(cell.mergeTop()) ||
            !inRows(cell.mergeBottom()))
            return Status::BadMerges;
    }
    in.bytes(in.remaining(), t.trailing);
    *this = std::move(t);
    return Status::Ok;
}

TableFile::Status TableFile::load(const QString &path)
{
    QFile file(path);
    // A failed open clears the object too, so load() leaves the same state as a failed read().
    if (!file.open(QIODevice::ReadOnly)) {
        *this = TableFile{};
        return Status::CannotOpen;
    }
    return read(file.readAll());
}

QByteArray TableFile::write() const
{
    QByteArray out;
    qsizetype sepIndex = 0;
    // Once the stored separators run out, 0xFF is written, so a table assembled without any still
    // gets a complete layout.
    auto separator = [&]() { out.append(sepIndex < separators.size() ? separators[sepIndex++] : '\xFF'); };

    // Pads a short banner with zeros and cuts a long one, because the fields that follow are found
    // by position. The header and page settings get the same treatment.
    QByteArray b = banner.left(BannerSize);
    if (b.size() < BannerSize)
        b.append(QByteArray(BannerSize - b.size(), '\0'));
    out += b;
    separator();
    QByteArray h = header.left(HeaderFixedSize);
    if (h.size() < HeaderFixedSize)
        h.append(QByteArray(HeaderFixedSize - h.size(), '\0'));
    // The counts come from the arrays, not from the stored header: inserting or deleting rows and
    // columns changes only the arrays. The update goes into the copy h, so the member keeps its
    // old counts.
    putInt(h, ColCountOffset, qint32(colWidths.size()));
    putInt(h, RowCountOffset, qint32(rowHeights.size()));
    out += h;
    appendString(out, cellFontName);
    const size_t cols = colWidths.size();
    const size_t rows = rowHeights.size();
    // Writes exactly n values whatever the size of v: with five columns and three tab stops, two
    // zeros follow.
    auto ints = [&](const std::vector<qint32> &v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            appendInt(out, i < v.size() ? v[i] : 0);
    };
    separator();
    ints(colWidths, cols);
    separator();
    ints(tabStops, cols);
    separator();
    ints(colCanSizes, cols);
    separator();
    ints(rowHeights, rows);
    separator();
    ints(rowCanSizes, rows);
    separator();
    QByteArray ps = pageSettings.left(PageSettingsSize);
    if (ps.size() < PageSettingsSize)
        ps.append(QByteArray(PageSettingsSize - ps.size(), '\0'));
    out += ps;
    separator();
    for (int i = 0; i < kHeaderRecords; ++i) {
        // A missing record becomes zeros of the smallest valid size, 9 fixed bytes and two zero
        // string lengths, 17 in all. It reads back as a record with two empty strings.
        if (size_t(i) < headerRecords.size())
            out += headerRecords[size_t(i)];
        else
            out += QByteArray(4 + 1 + 4 + 4 + 4, '\0');
        separator();
    }
    for (int i = 0; i < kTitleRecords; ++i) {
        // Same fallback with a fixed part of 13 bytes, so 21 zeros.
        if (size_t(i) < titleRecords.size())
            out += titleRecords[size_t(i)];
        else
            out += QByteArray(4 + 4 + 1 + 4 + 4 + 4, '\0');
        separator();
    }
    for (size_t k = 0; k < cols * rows; ++k) {
        // Cells missing from the array are written as default ones, so the number of blocks
        // matches the counts in the header.
        const TableCell cell = k < cells.size() ? cells[k] : TableCell{};
        QByteArray attrs = cell.attributes.left(TableCell::AttributeSize);
        if (attrs.size() < TableCell::AttributeSize)
            attrs.append(QByteArray(TableCell::AttributeSize - attrs.size(), '\0'));
        // MinBlockSize already covers the length field, the attributes and the three string
        // counts. A 4-byte font name and a 2-byte text make 88 + 6 = 94.
        const qsizetype length = TableCell::MinBlockSize + cell.fontName.size() + cell.foreText.size() +
                                 cell.backText.size() + cell.extra.size();
        appendInt(out, qint32(length));
        out += attrs;
        appendString(out, cell.fontName);
        appendString(out, cell.foreText);
        appendString(out, cell.backText);
        out += cell.extra;
        out.append(cell.separator);
    }
    out += trailing;
    return out;
}

bool TableFile::save(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target on commit(), so returning early
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = write();
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

TableFile TableFile::blank(int cols, int rows)
{
    // Raised to 1 because read() refuses smaller counts.
    cols = qMax(1, cols);
    rows = qMax(1, rows);
    TableFile t;
    t.banner = QByteArray(Banner, kBannerTextSize) + QByteArray(BannerSize - kBannerTextSize, '\0');
    t.header = QByteArray(HeaderFixedSize, '\0');
    t.setHeaderInt(DefaultColWidthOffset, 80);
    t.setHeaderInt(DefaultRowHeightOffset, 30);
    t.setHeaderInt(FixedColsOffset, 1);
    t.setHeaderInt(FixedRowsOffset, 1);
    t.setHeaderInt(GridLineWidthOffset, 1);
    t.setHeaderByte(GridCanFillOffset, 0);
    t.setHeaderByte(AlwaysDrawFocusOffset, 1);
    t.setHeaderByte(ClientSizeableOffset, 1);
    // Colours are 0x00BBGGRR: 0xFF0000 is blue and 0x0000FF red.
    t.setHeaderInt(FixedLineColorOffset, 0xFF0000);
    t.setHeaderInt(ClientLineColorOffset, 0x0000FF);
    t.setHeaderInt(TitleColorOffset, qint32(0x80000005u)); // the window colour
    t.setHeaderInt(HighLightColorOffset, 0xFF0000);
    t.setHeaderInt(HighLightTextColorOffset, 0xFFFFFF);
    t.setHeaderInt(FocusedTitleColorOffset, 0xFF0000);
    t.setHeaderByte(CellAlignModeOffset, 4);
    t.setHeaderByte(CellShowForeTextOffset, 1);
    t.setHeaderByte(CellAutoWordBreakOffset, 1);
    t.setHeaderByte(CellZeroNullOffset, 0);
    t.setHeaderInt(CellColorOffset, 0x000000);
    t.setHeaderInt(CellFontSizeOffset, 9);
    t.setHeaderInt(CellFontColorOffset, 0x0000FF);
    t.setHeaderByte(CellFontStyleOffset, 0);
    t.cellFontName = Gbk::encode(u"宋体");
    t.colWidths.assign(size_t(cols), 80);
    t.tabStops.assign(size_t(cols), 1);
    t.colCanSizes.assign(size_t(cols), 1);
    t.rowHeights.assign(size_t(rows), 30);
    t.rowCanSizes.assign(size_t(rows), 1);
    t.pageSettings = QByteArray(PageSettingsSize, '\0');
    // Same shape as the records read() stores: the fixed part plus two empty strings.
    t.headerRecords.assign(kHeaderRecords, QByteArray(4 + 1 + 4 + 4 + 4, '\0'));
    t.titleRecords.assign(kTitleRecords, QByteArray(4 + 4 + 1 + 4 + 4 + 4, '\0'));
    t.separators = QByteArray(kSeparatorsBeforeCells, '\xFF');
    t.cells.resize(size_t(cols) * size_t(rows));
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            // cell() uses rowHeights.size() as its stride, so the row array must be filled before
            // this loop.
            TableCell &cell = t.cell(c, r);
            cell.setAlignMode(4);
            // Each cell starts as its own 1 x 1 block. Left at zero, the attributes would make
            // every cell claim the block at column 0, row 0.
            cell.setMerges(c, r, c, r);
            cell.setFillColor(0x000000);
            cell.setFontSize(9);
            cell.setFontColor(0x0000FF);
            cell.fontName = t.cellFontName;
        }
    }
    return t;
}
