// What a program sends, byte for byte: the program, area and border texts, the play headers,
// the data packets and the cutting of units; and the data-making pass over a project.
#include "model/projectfile.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "senddata/areamakers.h"
#include "senddata/makedatapass.h"
#include "senddata/sendtexts.h"
#include "tempdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace SendTexts;

namespace {

const QDateTime Now(QDate(2020, 6, 15), QTime(10, 20, 30));

struct Project {
    TempDir dir;
    std::unique_ptr<IniFile> ini;
    Project(const QString &text = {})
    {
        ini = std::make_unique<IniFile>(dir.write(u"Project.ini"_s, Gbk::encode(text)));
    }
    QString folder() const { return dir.path() + u'/'; }
};

// Every file below folder by its name there, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}

} // namespace

TEST(ProgramText, Goldens)
{
    struct Case {
        const char16_t *keys;
        const char16_t *expected; // nullptr: refused
    };
    const Case cases[] = {
        // The two examples: fixed length without border; fixed time with border.
        {u"Dnum=3\n[Scr1j1t1]\n[Scr1j1t2]\n[Scr1j1t3]", u"P0-3-0-500-0-0-0,"},
        {u"Dnum=2\nactplaytype=1\nStrWeek=0-1-1-1-1-1-0-1\nFixDate1=2011-12-13\nFixDate2=2012-1-5\n"
         u"FixTime1=8:00:00\nFixTime2=18:30:00\ndisplay=1\nplay=2\nspeed=1\nfangxiang=0\n[Scr1j1t1]\n[Scr1j1t2]",
         u"P0-2-1-1-1-2011-12-13-0-1-1-1-1-1-0-08-00-00-2012-1-5-18-30-00-1-2-1-0,"},
        // "StrWeek" ending in 0: no date range; a time before ten keeps two digits.
        {u"actplaytype=1\nStrWeek=1-1-1-1-1-1-1-0\nFixDate1=2012-1-5\nFixDate2=2012-1-5\nFixTime1=9:05:03\n"
         u"FixTime2=9:05:03",
         u"P0-0-1-0-1-2012-1-5-1-1-1-1-1-1-1-09-05-03-2012-1-5-09-05-03-0-0-0,"},
        // Missing dates and times are the present moment; "display" 2 still announces the border.
        {u"actplaytype=1\ndisplay=2", u"P0-0-1-1-1-2020-6-15-1-1-1-1-1-1-1-10-20-30-2020-6-15-10-20-30-1-1--,"},
        {u"actplaytype=7\nFixLength=9", u"P0-0-7-0-0-0,"},
        // A count beyond what the program holds is cut to the areas present, and to 8 at most.
        {u"FixLength=120\nDnum=99\n[Scr1j1t1]\n[Scr1j1t8]\n[Scr1j1t9]", u"P0-8-0-120-0-0-0,"},
        {u"FixLength=120\nDnum=99\n[Scr1j1t1]\n[Scr1j1t2]", u"P0-2-0-120-0-0-0,"},
        // Values that would add items of their own are refused.
        {u"FixLength=5,E1", nullptr},
        {u"FixLength=", nullptr},
        {u"actplaytype=1\nStrWeek=1-1-1", nullptr},
        {u"actplaytype=1\nStrWeek=1-1-1-1-1-1-1-2", nullptr},
        {u"display=1\nplay=1,S1", nullptr},
        {u"display=1\nspeed=x", nullptr},
        {u"display=1\nfangxiang=1-2", nullptr},
        {u"display=0\nplay=1,S1", u"P0-0-0-500-0-0-0,"},
        // Numbers no card can hold are held to their fields.
        {u"FixLength=99999999999", u"P0-0-0-65535-0-0-0,"},
        {u"FixLength=123456789012345678901234567890", u"P0-0-0-65535-0-0-0,"},
        {u"FixLength=0065535", u"P0-0-0-65535-0-0-0,"},
        {u"display=1\nplay=99\nspeed=25\nfangxiang=3", u"P0-0-0-500-1-23-19-1,"},
    };
    for (const Case &c : cases) {
        Project p(u"[Scr1j1]\n"_s + QString::fromUtf16(c.keys) + u"\n"_s);
        const std::optional<QString> text = programParamText(*p.ini, 1, 1, Now);
        if (c.expected)
            EXPECT_EQ(text.value_or(u"(refused)"_s), QString::fromUtf16(c.expected))
                << QString::fromUtf16(c.keys).toStdString();
        else
            EXPECT_FALSE(text.has_value()) << QString::fromUtf16(c.keys).toStdString();
    }
}

TEST(AreaText, EveryKindAndPictureCount)
{
    Project p(u"[Scr1j2t1]\nleft=8\ntop=16\nwith=64\nheigth=32\n"_s);
    // Three frames of the area lie in its folder ("Image", as the pass writes it).
    for (int m = 1; m <= 3; ++m)
        p.dir.write(u"Image/Screen1/Act2/Area1/Scr1j2t1b"_s + QString::number(m) + u".bmp"_s, "BM");
    p.dir.write(u"Image/Screen1/Act2/Area1/note.txt"_s, "x");
    const std::pair<int, const char16_t *> cases[] = {
        {0, u"E1-4-8-16-64-32-0-0,"},  {1, u"E1-4-8-16-64-32-0-0,"},   {2, u"E1-4-8-16-64-32-1-3,"},
        {4, u"E1-4-8-16-64-32-1-3,"},  {5, u"E1-4-8-16-64-32-1-3,"},   {11, u"E1-4-8-16-64-32-1-3,"},
        {6, u"E1-4-8-16-64-32-2-0,"},  {7, u"E1-4-8-16-64-32-3-181,"}, {9, u"E1-4-8-16-64-32-6-0,"},
        {10, u"E1-4-8-16-64-32-7-0,"}, {12, u"E1-4-8-16-64-32-8-0,"},  {13, u"E1-4-8-16-64-32-9-0,"},
        {14, u"E1-4-8-16-64-32-0-0,"},
    };
    for (const auto &[type, expected] : cases) {
        p.ini->writeInteger(u"Scr1j2t1"_s, u"type"_s, type);
        EXPECT_EQ(areaParamText(*p.ini, 1, 2, 1, 4, p.folder(), Now), QString::fromUtf16(expected)) << type;
    }
    // No bitmap: picture count 0.
    p.ini->writeInteger(u"Scr1j2t1"_s, u"type"_s, 2);
    EXPECT_EQ(areaParamText(*p.ini, 1, 2, 1, 0, p.dir.path() + u"/none/"_s, Now), u"E1-0-8-16-64-32-1-0,"_s);

    // Countdown: 5 while the target lies ahead (to the second), else 4.
    p.ini->writeInteger(u"Scr1j2t1"_s, u"type"_s, 8);
    const std::tuple<const char16_t *, const char16_t *, int> countdowns[] = {
        {u"2020-6-15 0:00:00", u"2000-1-1 10:20:31", 5},
        {u"2020-6-15", u"2000-1-1 10:20:30", 4},
        {u"2020-6-14", u"2000-1-1 23:59:59", 4},
        {u"2021-1-1", u"2000-1-1 0:00:00", 5},
    };
    for (const auto &[date, time, code] : countdowns) {
        p.ini->writeString(u"Scr1j2t1"_s, u"date"_s, QString::fromUtf16(date));
        p.ini->writeString(u"Scr1j2t1"_s, u"time"_s, QString::fromUtf16(time));
        EXPECT_EQ(areaKindCode(*p.ini, u"Scr1j2t1"_s, Now), code) << QString::fromUtf16(time).toStdString();
    }
}

// Places and sizes no screen can have are held to the field's range.
TEST(AreaText, NumbersAreHeldToTheirFields)
{
    Project p(u"[Scr1j9]\nlswidth=-3\nlsheigth=99999\n[Scr1j9t1]\ntype=6\nleft=-5\ntop=99999\n"
              u"with=2147483647\nheigth=-2147483648\n"_s);
    EXPECT_EQ(areaParamText(*p.ini, 1, 9, 1, 12, p.folder(), Now), u"E7-8-0-4096-4096-0-2-0,"_s);
    EXPECT_EQ(borderParamText(*p.ini, 1, 9, 1, 12), u"E7-8-0-4096-0-4096-0-1,"_s);
    EXPECT_EQ(AreaDataPacket(9, 12, 0, ""), QByteArray("7800000000"));
}

TEST(BorderText, FollowsTheLastArea)
{
    Project p(u"[Scr1j1]\nlswidth=32\nlsheigth=8\n[Scr1j1t2]\nleft=10\ntop=12\nwith=5\n"_s);
    EXPECT_EQ(borderParamText(*p.ini, 1, 1, 2, 3), u"E0-3-10-12-32-8-0-1,"_s);
    // "Dnum" 0: counter 0, left and top of a section that does not exist.
    EXPECT_EQ(borderParamText(*p.ini, 1, 1, 0, 0), u"E0-0-0-0-32-8-0-1,"_s);
}

TEST(PlayHeader, Layouts)
{
    const auto bytes = [](std::initializer_list<int> b) {
        QByteArray out;
        for (int v : b)
            out.append(char(v));
        return out;
    };
    EXPECT_EQ(pagePlayHeader(1, 5, 3, 6, 2), bytes({0x85, 0x03, 0x01, 0x2C, 0x00, 0x02, 0, 0}));
    EXPECT_EQ(pagePlayHeader(1, 0, 0, 0, 0), bytes({0x80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pagePlayHeader(0, 0, 0, 0, 0), bytes({0x00, 0, 0, 0, 0, 0, 0, 0}));
    // The stay time is held at 65535 (1311 s would wrap to 0.28 s), never below 0.
    EXPECT_EQ(pagePlayHeader(0, 0, 0, 1311, 0).mid(2, 2), bytes({0xFF, 0xFF}));
    EXPECT_EQ(pagePlayHeader(0, 0, 0, -3, 0).mid(2, 2), bytes({0, 0}));
    EXPECT_EQ(pagePlayHeader(0, 0, 0, 0, 300).mid(4, 2), bytes({0x01, 0x2C}));
    EXPECT_EQ(animationPlayHeader(1, 0, 100, 0, 0), bytes({0x01, 0, 0x00, 0x02, 0, 0, 0, 0}));
    EXPECT_EQ(animationPlayHeader(1, 0, 49, 0, 0).mid(2, 2), bytes({0, 0}));
    EXPECT_EQ(animationPlayHeader(1, 0, 25000, 1, 0).mid(2, 2), bytes({0x03, 0xE8}));
    EXPECT_EQ(animationPlayHeader(1, 0, 2000000, 3, 0).mid(2, 2), bytes({0xFF, 0xFF}));
    // Bytes and words are held to 255 and 65535, not cut to their low bits.
    EXPECT_EQ(pagePlayHeader(1, 200, 300, 0, 70000), bytes({0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(pagePlayHeader(-1, -1, -1, 0, -1), bytes({0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(animationPlayHeader(300, 256, 100, 0, 65536), bytes({0xFF, 0xFF, 0x00, 0x02, 0xFF, 0xFF, 0, 0}));
}

TEST(DataPacket, FieldsAndCutting)
{
    EXPECT_EQ(AreaDataPacket(0, 1, 0, "ab"), QByteArray("0100000002ab"));
    EXPECT_EQ(AreaDataPacket(2, 3, 7, ""), QByteArray("2300070000"));
    EXPECT_EQ(AreaDataPacket(7, 8, 10000, "x"), QByteArray("78100000001x"));
    EXPECT_EQ(AreaDataPacket(0, 0, 9999, QByteArray(1024, 'z')).left(10), QByteArray("0099991024"));

    const std::tuple<int, int, QList<int>> cuts[] = {
        {256, 256, {256}}, {257, 256, {256, 1}}, {0, 256, {0}}, {600, 256, {256, 256, 88}}, {64, 64, {64}},
    };
    for (const auto &[size, length, expected] : cuts) {
        QList<int> sizes;
        QByteArray joined;
        const QByteArray unit(size, 'u');
        for (const QByteArray &chunk : cutUnit(unit, length)) {
            sizes.append(int(chunk.size()));
            joined += chunk;
        }
        EXPECT_EQ(sizes, expected) << size;
        EXPECT_EQ(joined, unit);
    }

    Project p(u"[Scr1]\nFramelength=1024\n[Scr2]\nFramelength=abc\n[Scr3]\nFramelength=99999\n"_s);
    EXPECT_EQ(frameLengthOf(*p.ini, 1, 256), 1024);
    EXPECT_EQ(frameLengthOf(*p.ini, 2, 128), 128);
    EXPECT_EQ(frameLengthOf(*p.ini, 3, 128), 128);
    EXPECT_EQ(frameLengthOf(*p.ini, 4, 128), 256);
}

TEST(ProgressMarks, PagesEverySecondFrameAnimationsEveryFrame)
{
    const std::tuple<int, bool, const char16_t *> cases[] = {
        {2, false, u"■"},    {4, false, u"■■"}, {12, false, u"■■■■■■"}, {14, false, u"■"}, {13, false, nullptr},
        {1, false, nullptr}, {1, true, u"■"},   {6, true, u"■■■■■■"},   {7, true, u"■"},
    };
    for (const auto &[m, animation, marks] : cases) {
        const std::optional<QString> got = progressMarks(m, animation);
        if (marks)
            EXPECT_EQ(got.value_or(u"-"_s), QString::fromUtf16(marks)) << m;
        else
            EXPECT_FALSE(got.has_value()) << m;
    }
    EXPECT_NE(areaMakerOf(2), nullptr);
    EXPECT_EQ(areaMakerOf(4), areaMakerOf(2));
    for (int type = 5; type <= 13; ++type)
        EXPECT_NE(areaMakerOf(type), nullptr) << type;
    EXPECT_EQ(areaMakerOf(9), &SendTemperatureArea);
    EXPECT_EQ(areaMakerOf(12), &SendNoiseArea);
    EXPECT_EQ(areaMakerOf(1), nullptr);
    EXPECT_EQ(areaMakerOf(14), nullptr);
}

TEST(MakeDataPass, FoldersFramesAndFailures)
{
    Project p(u"[scrnum]\nscrnum=2\n[Scr1]\nactnum=1\n[Scr1j1]\nDnum=4\n[Scr1j1t1]\ntype=2\n[Scr1j1t2]\ntype=6\n"
              u"[Scr1j1t3]\ntype=5\n[Scr1j1t4]\ntype=11\n[Scr2]\nactnum=0\n"_s);
    // Frames of an earlier pass, one more than the renderer now writes.
    p.dir.write(u"Image/Screen1/Act1/Area1/Scr1j1t1n1b1.bmp"_s, "old");
    p.dir.write(u"Image/Screen1/Act1/Area1/Scr1j1t1n1b2.bmp"_s, "old");
    p.dir.write(u"Image/Screen1/Act1/Area1/keep.txt"_s, "x");

    QStringList calls;
    MakeDataPass pass;
    const auto render = [&](const QString &prefix, const QString &section) {
        calls.append(QDir(p.dir.path()).relativeFilePath(prefix) + u'|' + section);
        p.dir.write(QDir(p.dir.path()).relativeFilePath(prefix) + u'/' + section + u"n1b1.bmp"_s, "new");
        return true;
    };
    pass.renderers.insert(2, render);
    pass.renderers.insert(5, render);
    QList<std::pair<int, int>> steps;
    pass.progress = [&](int position, int maximum) { steps.append({position, maximum}); };
    pass.run(*p.ini, p.folder(), 0, 20);

    EXPECT_EQ(calls, (QStringList{u"Image/Screen1/Act1/Area1|Scr1j1t1"_s, u"Image/Screen1/Act1/Area3|Scr1j1t3"_s}));
    QStringList left = QDir(p.dir.file(u"Image/Screen1/Act1/Area1"_s)).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{u"Scr1j1t1n1b1.bmp"_s, u"keep.txt"_s}));
    EXPECT_EQ(readBytes(p.dir.file(u"Image/Screen1/Act1/Area1/Scr1j1t1n1b1.bmp"_s)), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(p.dir.file(u"Image/Screen1/Act1/Area2"_s)));
    EXPECT_TRUE(QFileInfo(p.dir.file(u"Image/Screen1/Act1/Area4"_s)).isDir()); // its frames come later
    EXPECT_TRUE(QFileInfo(p.dir.file(u"Image/Screen2"_s)).isDir());            // "actnum" 0
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), std::make_pair(1, 20));
    EXPECT_EQ(steps.last(), std::make_pair(60, 60));

    // A renderer that cannot write its frames fails the pass.
    pass.renderers.insert(5, [](const QString &, const QString &) { return false; });
    EXPECT_THROW(pass.run(*p.ini, p.folder(), 0, 20), UserError);

    // A file where an area folder must go: the folder error, later areas untouched.
    QDir(p.dir.file(u"Image/Screen1/Act1/Area1"_s)).removeRecursively();
    p.dir.write(u"Image/Screen1/Act1/Area1"_s, "not a folder");
    calls.clear();
    try {
        pass.run(*p.ini, p.folder(), 0, 20);
        ADD_FAILURE() << "no error";
    } catch (const CreateDirError &e) {
        EXPECT_EQ(e.message(), u"Cannot   create Area directory."_s);
    }
    EXPECT_TRUE(calls.isEmpty());
}

// A damaged area of 100000 x 100000 pixels makes frames no larger than a screen can be (as read,
// a picture page alone would have asked for 40 GB).
TEST(MakeDataPass, DamagedAreaSizesMakeFramesNoLargerThanAScreen)
{
    Project p(u"[scrnum]\nscrnum=1\n[Scr1]\nactnum=1\n[Scr1j1]\nDnum=1\n"
              u"[Scr1j1t1]\ntype=2\nleft=-2147483648\ntop=2147483647\nwith=100000\nheigth=100000\nNnum=1\n"
              u"[Scr1j1t1n1]\ntype=3\ndir=p.bmp\n"_s);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(QDir().mkpath(p.dir.file(u"File"_s)));
    ASSERT_TRUE(Canvas::saveBitmap(picture, p.dir.file(u"File/p.bmp"_s)));
    MakeDataPass pass;
    pass.renderers = MakeDataPass::standardRenderers(*p.ini, p.folder());
    pass.run(*p.ini, p.folder(), 0, 20);
    const QImage frame = Canvas::loadBitmap(p.dir.file(u"Image/Screen1/Act1/Area1/Scr1j1t1n1b1.bmp"_s));
    EXPECT_EQ(frame.size(), QSize(ProjectFile::MaxPixels, ProjectFile::MaxPixels));
}

// Areas made on worker threads give the files made one after another on the calling thread: the
// same frames under the same names (pages of several screenfuls, pictures, titles), stale frames
// removed, folders of screens and programs without frames; meanwhile the calling thread turns its
// event loop. The first failure in the pass's order is the one reported, with its screen and
// program, and a pass stopped by keepGoing begins no more areas.
TEST(MakeDataPass, WorkersMakeTheFilesOfAPassOnTheCallingThread)
{
    QString text = u"[scrnum]\nscrnum=3\n[Scr1]\nactnum=3\n[Scr2]\nactnum=0\n[Scr3]\nactnum=1\n[Scr3j1]\nDnum=1\n"
                   u"[Scr3j1t1]\ntype=6\n"_s;
    for (int p = 1; p <= 3; ++p) {
        const QString act = u"Scr1j"_s + QString::number(p);
        text += u'[' + act + u"]\nDnum=4\n["_s + act + u"t1]\ntype=2\nNnum=3\nwith=96\nheigth=32\n["_s + act +
                u"t1n1]\ntype=2\ndir=a.rtf\nLineSpace=1\n["_s + act + u"t1n2]\ntype=3\ndir=p.bmp\n["_s + act +
                u"t1n3]\ntype=2\ndir=b.rtf\nwordSpace=2\nBackcolor=3\n["_s + act + u"t2]\ntype=6\n["_s + act +
                u"t3]\ntype=5\nwith=64\nheigth=16\ndir=t.rtf\nbcolor=2\n["_s + act +
                u"t4]\ntype=2\nNnum=1\n"
                u"with=64\nheigth=16\n["_s +
                act + u"t4n1]\ntype=2\ndir=b.rtf\n"_s;
    }
    const auto rtf = [](const QString &body) {
        return (u"{\\rtf1\\ansi{\\fonttbl{\\f0 SimSun;}}{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs24\\cf1 "_s +
                body + u"\\par}"_s)
            .toLatin1();
    };
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    Project here(text), onWorkers(text);
    for (const Project *p : {&here, &onWorkers}) {
        p->dir.write(u"File/a.rtf"_s, rtf(u"Sign text \\par Sign text that breaks over lines \\par more text"_s));
        p->dir.write(u"File/b.rtf"_s, rtf(u"Short"_s));
        p->dir.write(u"File/t.rtf"_s, rtf(u"A title longer than its area"_s));
        ASSERT_TRUE(Canvas::saveBitmap(picture, p->dir.file(u"File/p.bmp"_s)));
        p->dir.write(u"Image/Screen1/Act2/Area1/Scr1j2t1n1b9.bmp"_s, "stale");
    }

    MakeDataPass one;
    one.renderers = MakeDataPass::standardRenderers(*here.ini, here.folder());
    ASSERT_TRUE(one.run(*here.ini, here.folder(), 0, 20));

    const std::unique_ptr<IniFile> snapshot = onWorkers.ini->snapshot();
    MakeDataPass pass;
    pass.workers = 3;
    pass.renderers = MakeDataPass::standardRenderers(*snapshot, onWorkers.folder());
    QList<std::pair<int, int>> steps;
    pass.progress = [&](int position, int maximum) { steps.append({position, maximum}); };
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(pass.run(*snapshot, onWorkers.folder(), 0, 20));
    EXPECT_TRUE(turned);

    const QMap<QString, QByteArray> expected = filesBelow(here.dir.file(u"Image"_s));
    EXPECT_EQ(filesBelow(onWorkers.dir.file(u"Image"_s)), expected);
    EXPECT_GT(expected.size(), 20);
    EXPECT_TRUE(expected.contains(u"Screen1/Act3/Area1/Scr1j3t1n1b2.bmp"_s)); // a page of two screenfuls
    EXPECT_FALSE(expected.contains(u"Screen1/Act2/Area1/Scr1j2t1n1b9.bmp"_s));
    for (const char16_t *folder : {u"Image/Screen2", u"Image/Screen3/Act1"})
        EXPECT_TRUE(QFileInfo(onWorkers.dir.file(QString::fromUtf16(folder))).isDir())
            << QString::fromUtf16(folder).toStdString();
    EXPECT_FALSE(QFileInfo::exists(onWorkers.dir.file(u"Image/Screen1/Act1/Area2"_s)));
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(steps.first(), std::make_pair(1, 150));
    EXPECT_EQ(steps.last(), std::make_pair(150, 150));
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_LE(steps[i - 1].first, steps[i].first);

    // Titles fail in programs 1 to 3: program 1's is the one reported.
    pass.renderers.insert(5, [](const QString &, const QString &) { return false; });
    pass.progress = nullptr;
    try {
        pass.run(*snapshot, onWorkers.folder(), 0, 20);
        ADD_FAILURE() << "no error";
    } catch (const UserError &e) {
        EXPECT_TRUE(e.message().endsWith(u"Act1/Area3"_s)) << qPrintable(e.message());
    }
    EXPECT_EQ(std::make_pair(pass.screen, pass.program), std::make_pair(1, 1));

    // A file where program 2's folder goes.
    pass.renderers = MakeDataPass::standardRenderers(*snapshot, onWorkers.folder());
    ASSERT_TRUE(QDir(onWorkers.dir.file(u"Image/Screen1/Act2"_s)).removeRecursively());
    onWorkers.dir.write(u"Image/Screen1/Act2"_s, "not a folder");
    try {
        pass.run(*snapshot, onWorkers.folder(), 0, 20);
        ADD_FAILURE() << "no error";
    } catch (const CreateDirError &e) {
        EXPECT_EQ(e.message(), u"Cannot   create Act directory."_s);
    }
    EXPECT_EQ(std::make_pair(pass.screen, pass.program), std::make_pair(1, 2));

    // Stopped after the first area done: areas not yet handed out are not begun.
    QFile::remove(onWorkers.dir.file(u"Image/Screen1/Act2"_s));
    ASSERT_TRUE(QDir(onWorkers.dir.file(u"Image"_s)).removeRecursively());
    pass.workers = 1;
    int done = 0;
    pass.progress = [&](int, int) { ++done; };
    pass.keepGoing = [&] { return done < 2; };
    EXPECT_FALSE(pass.run(*snapshot, onWorkers.folder(), 0, 20));
    EXPECT_FALSE(QFileInfo::exists(onWorkers.dir.file(u"Image/Screen1/Act2"_s)));
}
