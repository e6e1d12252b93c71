// Pages of a text-and-picture area in the project file and the "File" folder, and the table
// grid's structure edits.

#include "areas/text/pagelist.h"
#include "areas/text/tablegrid.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString keys(const IniFile &ini, const QString &section)
{
    // Joining the raw lines lets one comparison cover the keys, their values, their order and the
    // absence of extra keys.
    return ini.readSectionValues(section).join(u';');
}

} // namespace

TEST(PageList, FreeFileNumbersArePerStemAndFullFolderRefuses)
{
    TempDir dir;
    const QString folder = dir.file(u"File"_s);
    QDir().mkpath(folder);
    EXPECT_EQ(PageList::FindFreeFileNumber(folder, u"文"_s, u".rtf"_s), 0);
    dir.write(u"File/文0.rtf"_s, "x");
    dir.write(u"File/文2.RTF"_s, "x"); // names compare without regard to case
    dir.write(u"File/图1.bmp"_s, "x");
    // Numbers 0 and 2 are taken, so the gap at 1 is returned rather than the number after the
    // highest. 图1.bmp has another stem and doesn't count.
    EXPECT_EQ(PageList::FindFreeFileNumber(folder, u"文"_s, u".rtf"_s), 1);
    dir.write(u"File/文1.rtf"_s, "x");
    EXPECT_EQ(PageList::FindFreeFileNumber(folder, u"文"_s, u".rtf"_s), 3);
    EXPECT_EQ(PageList::FindFreeFileNumber(folder, u"图"_s, u".bmp"_s), 0);
    // Takes every number from 0 to MaxFileNumber inclusive. Empty files are enough, as only the
    // names matter here.
    for (int i = 0; i <= PageList::MaxFileNumber; ++i)
        ::close(::open(QFile::encodeName(folder + u"/表"_s + QString::number(i) + u".grd"_s).constData(),
                       O_CREAT | O_WRONLY, 0644));
    EXPECT_EQ(PageList::FindFreeFileNumber(folder, u"表"_s, u".grd"_s), std::nullopt);
}

TEST(PageList, DeleteMovesLaterSectionsExactlyAndRemovesOnlyItsFile)
{
    TempDir dir;
    // Nnum holds the page count and each page has its own section, numbered from 1. The pages
    // carry different keys so that a key left behind by a move shows up.
    const QString ini_ =
        dir.write(u"p/Project.ini"_s, Gbk::encode(u"[Scr1j1t1]\r\nNnum=4\r\n"
                                                  u"[Scr1j1t1n1]\r\ntype=2\r\ndir=文0.rtf\r\n"
                                                  u"[Scr1j1t1n2]\r\ntype=3\r\ndir=图0.bmp\r\nScrWay=5\r\n"
                                                  u"[Scr1j1t1n3]\r\ntype=4\r\ndir=表0.grd\r\nchecktable=0\r\n"
                                                  u"[Scr1j1t1n4]\r\ntype=2\r\ndir=文1.rtf\r\n"));
    for (const char *f : {"文0.rtf", "图0.bmp", "表0.grd", "文1.rtf"})
        dir.write(u"p/File/"_s + QString::fromUtf8(f), "x");
    IniFile ini(ini_);
    const QString folder = dir.file(u"p"_s);
    ASSERT_TRUE(PageList::deletePage(ini, folder, u"Scr1j1t1"_s, 2));
    EXPECT_EQ(ini.readInteger(u"Scr1j1t1"_s, u"Nnum"_s, 0), 3);
    // The former page 3 is now page 2. ScrWay=5 belonged to the deleted page and must not survive
    // in the section that takes its number.
    EXPECT_EQ(keys(ini, u"Scr1j1t1n2"_s), u"type=4;dir=表0.grd;checktable=0"_s);
    EXPECT_EQ(keys(ini, u"Scr1j1t1n3"_s), u"type=2;dir=文1.rtf"_s);
    EXPECT_FALSE(ini.sectionExists(u"Scr1j1t1n4"_s));
    EXPECT_FALSE(QFile::exists(dir.file(u"p/File/图0.bmp"_s)));
    EXPECT_TRUE(QFile::exists(dir.file(u"p/File/表0.grd"_s)));
    // Three pages remain, so number 4 is out of range.
    EXPECT_FALSE(PageList::deletePage(ini, folder, u"Scr1j1t1"_s, 4));

    // Moving: every key moves; the first page up and the last down change nothing.
    const QByteArray before = readBytes(ini_);
    // Comparing the bytes of the project file shows that a refused move writes nothing, not even
    // the same values again.
    EXPECT_FALSE(PageList::swapPages(ini, u"Scr1j1t1"_s, 1, 0));
    EXPECT_FALSE(PageList::swapPages(ini, u"Scr1j1t1"_s, 3, 4));
    EXPECT_EQ(readBytes(ini_), before);
    ASSERT_TRUE(PageList::swapPages(ini, u"Scr1j1t1"_s, 3, 2));
    EXPECT_EQ(keys(ini, u"Scr1j1t1n2"_s), u"type=2;dir=文1.rtf"_s);
    // checktable travels with its page, and the page that had no such key doesn't gain one.
    EXPECT_EQ(keys(ini, u"Scr1j1t1n3"_s), u"type=4;dir=表0.grd;checktable=0"_s);
}

TEST(PageList, AFileOutsideTheFileFolderIsNeverDeleted)
{
    TempDir dir;
    // The page's dir climbs out of the "File" folder and names the project file itself. Its path
    // comes back empty, yet the page can still be deleted while the file stays.
    const QString ini_ =
        dir.write(u"p/Project.ini"_s, "[Scr1j1t1]\r\nNnum=1\r\n[Scr1j1t1n1]\r\ntype=2\r\ndir=..\\Project.ini\r\n");
    IniFile ini(ini_);
    EXPECT_TRUE(PageList::pageFilePath(ini, dir.file(u"p"_s), u"Scr1j1t1"_s, 1).isEmpty());
    ASSERT_TRUE(PageList::deletePage(ini, dir.file(u"p"_s), u"Scr1j1t1"_s, 1));
    EXPECT_TRUE(QFile::exists(ini_));
}

TEST(PageList, PicturesAreStretchedToTheAreaAndJpegDecodesInMemory)
{
    TempDir dir;
    // A 10 x 20 picture becomes 64 x 32, so the proportions are not kept. The mixed-case extension
    // must still be recognised as JPEG.
    QImage picture(10, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    const QString jpeg = dir.file(u"a.JpEg"_s);
    ASSERT_TRUE(picture.save(jpeg, "JPEG"));
    const QImage stretched = PageList::stretchedPicture(jpeg, 64, 32);
    EXPECT_EQ(stretched.size(), QSize(64, 32));
    // JPEG is lossy, so green is only required to be near 255.
    EXPECT_GT(qGreen(stretched.pixel(30, 16)), 200);
    const QString garbage = dir.write(u"b.jpg"_s, "not a picture");
    EXPECT_TRUE(PageList::stretchedPicture(garbage, 64, 32).isNull());
    EXPECT_FALSE(PageList::ConvertJpegToBmp(garbage, dir.file(u"b.bmp"_s)));
    // A failed conversion must leave no output file behind.
    EXPECT_FALSE(QFile::exists(dir.file(u"b.bmp"_s)));
    ASSERT_TRUE(PageList::ConvertJpegToBmp(jpeg, dir.file(u"a.bmp"_s)));
    // Conversion keeps the picture's own size; only stretchedPicture scales.
    EXPECT_EQ(QImage(dir.file(u"a.bmp"_s)).size(), QSize(10, 20));
}

namespace {

// Cells are addressed as column, row, and index 0 is the title row or column, so a 4 x 4 table has
// 3 x 3 data cells. Text stands in (1, 1) and (2, 2), which makes a merge of both ask first.
TableFile textedTable()
{
    TableFile t = TableFile::blank(4, 4);
    t.cell(1, 1).foreText = "A";
    t.cell(2, 1).setFontColor(0x00FF00);
    t.cell(2, 2).foreText = "B";
    t.cell(2, 2).setFillColor(0xFF0000);
    return t;
}

// Writing, reading and writing again must give the same bytes, which also shows that the reader
// accepts the merged blocks. A failed ASSERT leaves only this helper, and the calling test goes
// on.
void expectLoadsAgain(const TableFile &t)
{
    TableFile back;
    ASSERT_EQ(back.read(t.write()), TableFile::Status::Ok);
    EXPECT_EQ(back.write(), t.write());
}

} // namespace

TEST(TableGrid, MergeAsksWhenTwoCellsHoldTextAndKeepsTheFirst)
{
    TableFile t = textedTable();
    int asked = 0;
    // The callback counts the question and then answers no, so the merge is refused and both texts
    // stay.
    EXPECT_FALSE(TableGrid::setMerges(t, {1, 1, 2, 2}, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t.cell(2, 2).foreText, "B");
    ASSERT_TRUE(TableGrid::setMerges(t, {1, 1, 2, 2}, [&] { return ++asked, true; }));
    EXPECT_EQ(t.cell(1, 1).foreText, "A");
    EXPECT_TRUE(t.cell(2, 2).foreText.isEmpty());
    EXPECT_EQ(TableGrid::blockOf(t, 2, 2), (GridRect{1, 1, 2, 2}));
    // The merged cells take on the first cell's fill; (2, 2) had its own colour before.
    EXPECT_EQ(t.cell(2, 2).fillColor(), t.cell(1, 1).fillColor());
    expectLoadsAgain(t);
    // A single cell, the title row, or a rectangle cutting the block are refused.
    EXPECT_FALSE(TableGrid::setMerges(t, {3, 3, 3, 3}, {}));
    EXPECT_FALSE(TableGrid::setMerges(t, {0, 0, 1, 1}, {}));
    EXPECT_FALSE(TableGrid::setMerges(t, {2, 2, 3, 3}, {}));
    // Naming one cell of a block is enough to dissolve the whole block. The text stays in the
    // first cell.
    TableGrid::deleteMerges(t, {2, 2, 2, 2});
    EXPECT_EQ(TableGrid::blockOf(t, 2, 2), (GridRect{2, 2, 2, 2}));
    EXPECT_EQ(t.cell(1, 1).foreText, "A");
}

TEST(TableGrid, RowsAndColumnsInsertAndDeleteKeepingBlocksValid)
{
    TableFile t = textedTable();
    // Only (2, 2) holds text in this rectangle, so no question arises and no callback is needed.
    ASSERT_TRUE(TableGrid::setMerges(t, {2, 2, 3, 3}, {}));
    // The rectangle's top tells where to insert and its height how many rows. "A" moves from row 1
    // to 3, and the block from rows 2 to 3 to rows 4 to 5.
    TableGrid::insertRows(t, {1, 1, 1, 2}); // two rows before row 1
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_EQ(t.cell(1, 3).foreText, "A");
    EXPECT_EQ(TableGrid::blockOf(t, 3, 5), (GridRect{2, 4, 3, 5}));
    // The new column goes in before column 3, between the block's columns 2 and 3.
    TableGrid::insertCols(t, {3, 1, 3, 1}); // cuts the block: it is split
    EXPECT_EQ(t.colCount(), 5);
    EXPECT_EQ(TableGrid::blockOf(t, 2, 4), (GridRect{2, 4, 2, 4}));
    expectLoadsAgain(t);
    ASSERT_TRUE(TableGrid::deleteRows(t, {1, 1, 1, 2}));
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.cell(1, 1).foreText, "A");
    ASSERT_TRUE(TableGrid::deleteCols(t, {3, 1, 3, 1}));
    EXPECT_EQ(t.colCount(), 4);
    expectLoadsAgain(t);
    // The title row and column stay, and so does the last data row and column.
    EXPECT_FALSE(TableGrid::deleteRows(t, {1, 1, 1, 3}));
    // Columns 1 to 3 are all the data columns of this table, so deleting them would leave just the
    // title column.
    EXPECT_FALSE(TableGrid::deleteCols(t, {1, 0, 3, 0}));
    // Rows 1 and 2 go and row 0 is passed over, which leaves the title row and one data row.
    ASSERT_TRUE(TableGrid::deleteRows(t, {1, 0, 1, 2})); // row 0 is not deleted
    EXPECT_EQ(t.rowCount(), 2);
    expectLoadsAgain(t);
}
