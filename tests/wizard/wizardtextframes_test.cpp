// The wizard's text frames and template preparation: frame counts and black tails, an empty text,
// double-byte characters kept whole, the green rule, the folders and files PrepareTemplate leaves,
// and the title texts copied into the project.
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/richtext.h"
#include "tempdir.h"
#include "wizard/preparetemplate.h"
#include "wizard/wizardini.h"
#include "wizard/wizardtextframes.h"
#include "wizard/wizardtitlecopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace WizardText;

namespace {

// Every character 10 pixels wide and 12 high, whatever its font.
class FixedMetrics : public TextMetrics {
public:
    explicit FixedMetrics(int width) : m_width(width) {}
    int charWidth(const FontSpec &, QStringView) const override { return m_width; }
    int charHeight(const FontSpec &, QStringView) const override { return 12; }

private:
    int m_width;
};

std::vector<RichText::Char> chars(const QString &text, int size = 9)
{
    std::vector<RichText::Char> out;
    for (const QChar c : text)
        out.push_back({QString(c), FontSpec{u"宋体"_s, qreal(size), 0x0000FF}});
    return out;
}

// The rightmost lit column of an image, -1 when all black.
int lastLitColumn(const QImage &image)
{
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Canvas::pixel(image, x, y) != WinColors::Black)
                last = qMax(last, x);
    return last;
}

TEST(WizardTextFrames, FrameCountsAndBlackTails)
{
    struct Case {
        int count, width; // characters and their width: the text's total width
        int frames;
        int litUpTo; // the last frame is black from this column on
    };
    // "l" is a narrow glyph, drawn inside its 10 (or 8) pixel cell.
    const Case cases[] = {{4, 10, 1, 40}, {15, 10, 3, 150 - 128}, {16, 8, 2, 64}};
    for (const Case &c : cases) {
        const FixedMetrics metrics(c.width);
        const QList<QImage> frames = textFrames(chars(QString(c.count, u'l')), {64, 32, 32, 9}, &metrics);
        ASSERT_EQ(frames.size(), c.frames) << c.count * c.width;
        for (const QImage &f : frames)
            EXPECT_EQ(f.size(), QSize(64, 32));
        EXPECT_GE(lastLitColumn(frames.first()), 0) << "the text starts at the left edge";
        EXPECT_LT(lastLitColumn(frames.last()), c.litUpTo) << c.count * c.width;
    }
}

TEST(WizardTextFrames, EmptyOrMissingTextIsOneBlackFrame)
{
    TempDir dir;
    QDir().mkpath(dir.file(u"zimu1"_s));
    EXPECT_EQ(RenderTextFrames(dir.file(u"none.rtf"_s), dir.file(u"zimu1"_s), u"字幕1"_s, {64, 32, 32, 21}, false), 1);
    const QImage frame = Canvas::loadBitmap(dir.file(u"zimu1/字幕1b1.bmp"_s));
    ASSERT_EQ(frame.size(), QSize(64, 32));
    EXPECT_EQ(lastLitColumn(frame), -1);
    EXPECT_FALSE(QFile::exists(dir.file(u"zimu1/字幕1b2.bmp"_s)));
    // No width: no frames, no division by zero.
    EXPECT_EQ(RenderTextFrames(dir.file(u"none.rtf"_s), dir.file(u"zimu1"_s), u"x"_s, {0, 32, 32, 21}, false), 0);
}

// A GBK pair read from the file is one character: measured, drawn and cut as one unit, also where
// it straddles a frame edge.
TEST(WizardTextFrames, DoubleByteCharacterNeverSplit)
{
    TempDir dir;
    const QString rtf = dir.write(u"t.rtf"_s, "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                                              "\\f0 ab\\'d6\\'d0c}");
    const std::vector<RichText::Char> cs = textCharacters(rtf, 24, false);
    ASSERT_EQ(cs.size(), 4u);
    EXPECT_EQ(cs[2].text, u"中"_s);
    for (const RichText::Char &c : cs)
        EXPECT_EQ(c.font.pointSize, 24);

    // Frames as wide as the two letters and half the character: the character continues in frame 2.
    const FontMetricsProvider fonts;
    const int ab = fonts.charWidth(cs[0].font, cs[0].text) + fonts.charWidth(cs[1].font, cs[1].text);
    const int zh = fonts.charWidth(cs[2].font, cs[2].text);
    const int w = ab + zh / 2;
    const QList<QImage> frames = textFrames(cs, {w, 40, 40, 24});
    ASSERT_GE(frames.size(), 2);
    QImage whole = Canvas::makeBitmap(ab + zh, 40, WinColors::Black);
    {
        Canvas canvas(whole, &fonts);
        canvas.setBrushColor(WinColors::Black);
        canvas.setFont(cs[2].font);
        canvas.textOut(ab, (40 - fonts.charHeight(cs[2].font, cs[2].text)) / 2, cs[2].text);
    }
    for (int x = ab; x < ab + zh; ++x)
        for (int y = 0; y < 40; ++y) {
            const QImage &f = x < w ? frames[0] : frames[1];
            ASSERT_EQ(Canvas::pixel(f, x < w ? x : x - w, y), Canvas::pixel(whole, x, y)) << x << "," << y;
        }
}

TEST(WizardTextFrames, GreenRuleOnlyWhileMakingSendData)
{
    EXPECT_EQ(drawnColor(0x00FF00, false), WinColor(0x00FF00));
    EXPECT_EQ(drawnColor(0x00FF00, true), WinColor(0x008000));
    EXPECT_EQ(drawnColor(0x0000FF, true), WinColor(0x0000FF));
}

TEST(WizardTextFrames, TextImageKeepsEachCharactersSize)
{
    TempDir dir;
    QTextDocument doc;
    doc.setPlainText(u"Hi"_s);
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    c.setCharFormat(RichText::charFormatOf(FontSpec{u"宋体"_s, 20, 0x0000FF}));
    ASSERT_TRUE(RichText::save(doc, dir.file(u"t.rtf"_s)));
    const QImage image = RenderTextImage(dir.file(u"t.rtf"_s), WinColors::Black, 100, 40, false);
    ASSERT_EQ(image.size(), QSize(100, 40));
    EXPECT_GT(lastLitColumn(image), 0);
    EXPECT_EQ(lastLitColumn(RenderTextImage(dir.file(u"none.rtf"_s), WinColors::Black, 100, 40, false)), -1);
}

QTextDocument *plain(const QString &text)
{
    auto *doc = new QTextDocument;
    doc->setPlainText(text);
    return doc;
}

TEST(WizardPrepare, WritesProgramTextsAndFrames)
{
    TempDir dir;
    const WizardFiles files(dir.file(u"program"_s), dir.file(u"writable"_s));
    IniFile ini(files.wizardIni());
    // An earlier, longer text left frames 1 to 9 in area 2's folder, and a stray file.
    for (int k = 1; k <= 9; ++k)
        dir.write(u"writable/Configuration Files/Image/zimu/zimu2/字幕2b"_s + QString::number(k) + u".bmp"_s, "x");
    std::unique_ptr<QTextDocument> first(plain(u"固"_s)), second(plain({}));
    WizardPrepare::PrepareTemplate(files, ini, WizardTemplates::WizardTemplate::T32, {128, 32}, *first, *second,
                                   false);

    EXPECT_EQ(WizardIni::areaCount(ini), 3);
    EXPECT_TRUE(QFile::exists(files.textFile(1)));
    EXPECT_TRUE(QFile::exists(files.textFile(2)));
    // The text saved carries the area's size in 宋体 and red.
    QTextDocument saved;
    ASSERT_TRUE(RichText::load(files.textFile(1), saved));
    const std::vector<RichText::Char> cs = RichText::characters(saved);
    ASSERT_FALSE(cs.empty());
    EXPECT_EQ(cs[0].font.name, u"宋体"_s);
    EXPECT_EQ(cs[0].font.pointSize, 21);
    EXPECT_EQ(cs[0].font.color, WinColor(0x0000FF));
    // Area 1: the fixed text (one character of 28 pixels) in one 48-pixel frame; area 2: the empty text, one black frame, the
    // old frames gone; area 3 (the dial): an empty folder.
    EXPECT_TRUE(QFile::exists(files.frameFile(1, 1)));
    EXPECT_FALSE(QFile::exists(files.frameFile(1, 2)));
    EXPECT_EQ(Canvas::loadBitmap(files.frameFile(1, 1)).size(), QSize(48, 32));
    EXPECT_EQ(lastLitColumn(Canvas::loadBitmap(files.frameFile(2, 1))), -1);
    EXPECT_FALSE(QFile::exists(files.frameFile(2, 2)));
    EXPECT_TRUE(QDir(files.frameFolder(3)).exists());
    EXPECT_TRUE(QDir(files.frameFolder(3)).entryList(QDir::Files).isEmpty());
}

// The same template and texts again (every send of an unchanged step 4) leave the wizard's file
// and texts as they are on disk; a changed text is written again, and its frames follow it.
TEST(WizardPrepare, AnUnchangedTemplateLeavesItsFilesAlone)
{
    TempDir dir;
    const WizardFiles files(dir.file(u"program"_s), dir.file(u"writable"_s));
    QDir().mkpath(files.imageDir());
    IniFile ini(files.wizardIni());
    std::unique_ptr<QTextDocument> first(plain(u"欢迎 Welcome"_s)), second(plain(u"二"_s));
    const auto prepare = [&] {
        WizardPrepare::PrepareTemplate(files, ini, WizardTemplates::WizardTemplate::T23, {128, 32}, *first, *second,
                                       false);
    };
    prepare();
    const QString written[] = {files.wizardIni(), files.textFile(1), files.textFile(2)};
    QByteArray bytes[3];
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    for (int k = 0; k < 3; ++k) {
        bytes[k] = readBytes(written[k]);
        QFile f(written[k]);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QImage frame = Canvas::loadBitmap(files.frameFile(2, 1));
    prepare();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(QFileInfo(written[k]).lastModified(), old) << k;
        EXPECT_EQ(readBytes(written[k]), bytes[k]) << k;
    }
    EXPECT_EQ(Canvas::loadBitmap(files.frameFile(2, 1)), frame);

    second->setPlainText(u"三"_s);
    prepare();
    EXPECT_NE(QFileInfo(files.textFile(2)).lastModified(), old);
    EXPECT_NE(readBytes(files.textFile(2)), bytes[2]);
    EXPECT_EQ(QFileInfo(files.textFile(1)).lastModified(), old);
    EXPECT_NE(Canvas::loadBitmap(files.frameFile(2, 1)), frame);
}

TEST(WizardPrepare, FolderThatCannotBeMadeStopsWithItsMessage)
{
    TempDir dir;
    const WizardFiles files(dir.file(u"program"_s), dir.file(u"writable"_s));
    dir.write(u"writable/Configuration Files/Image/zimu"_s, "a file where the folder belongs");
    IniFile ini(files.wizardIni());
    std::unique_ptr<QTextDocument> first(plain(u"abc"_s)), second(plain({}));
    try {
        WizardPrepare::PrepareTemplate(files, ini, WizardTemplates::WizardTemplate::T11, {64, 32}, *first, *second,
                                       false);
        FAIL() << "no error";
    } catch (const UserError &e) {
        EXPECT_EQ(e.message(), u"Cannot   create Area directory."_s);
    }
    // The keys and the texts were written before.
    EXPECT_EQ(WizardIni::areaCount(ini), 1);
    EXPECT_TRUE(QFile::exists(files.textFile(1)));
}

} // namespace


namespace {

// The title texts reach the project under their new names, replacing older copies; the wizard's
// own files keep their names, and a folder deep below a long path is no obstacle.
TEST(WizardTitleCopy, TextsCopiedStraightToTheirProjectNames)
{
    TempDir dir;
    const WizardFiles files(dir.file(u"program"_s), dir.file(u"writable"_s));
    dir.write(u"writable/Configuration Files/Image/字幕1.rtf"_s, "first");
    dir.write(u"writable/Configuration Files/Image/字幕2.rtf"_s, "second");
    const QString deep = dir.file(QString(12, u'd') + u'/' + QString(120, u'p') + u'/' + QString(120, u'q') +
                                  u"/项目/File"_s);
    dir.write(deep.mid(dir.path().size() + 1) + u"/字幕311.rtf"_s, "old");
    EXPECT_TRUE(WizardTitleCopy::CopyTitleTexts(files, deep, 3, WizardTemplates::WizardTemplate::T32));
    EXPECT_EQ(readBytes(deep + u"/字幕311.rtf"_s), "first");
    EXPECT_EQ(readBytes(deep + u"/字幕312.rtf"_s), "second");
    EXPECT_TRUE(QFile::exists(files.textFile(1)));
    EXPECT_TRUE(QFile::exists(files.textFile(2)));
    EXPECT_EQ(QDir(files.imageDir()).entryList(QDir::Files).size(), 2);

    // One title: only 字幕n11.rtf; a missing source is reported.
    const QString other = dir.file(u"other/File"_s);
    EXPECT_TRUE(WizardTitleCopy::CopyTitleTexts(files, other, 12, WizardTemplates::WizardTemplate::T21));
    EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList{u"字幕1211.rtf"_s});
    QFile::remove(files.textFile(1));
    EXPECT_FALSE(WizardTitleCopy::CopyTitleTexts(files, other, 13, WizardTemplates::WizardTemplate::T11));
}

} // namespace
