// Animation clips on files the tests make: frame counts, intervals, the frames written for an
// area, inversion, the clip's own size, and clips that are missing, truncated or garbage; the AVI
// decoder module loaded at the first AVI, and a decoder module that is missing or broken.

#include "areas/clock/avimodule.h"
#include "areas/clock/cartoonclip.h"
#include "clipmaker.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "platform/modules.h"
#include "senddata/makedatapass.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace Cartoon;

namespace {

// Usable for i up to 12, where 255 - 20 * i is still not negative. Frame 1 is (20, 235, 60), and
// frame 5 has blue 300 % 256 = 44.
QRgb frameColour(int i) // frame i from 1, distinct and exact in BGR24
{
    return qRgb(20 * i, 255 - 20 * i, (60 * i) % 256);
}

// Clip frames count from 1 but the vector from 0, so frame i of the clip lies at index i - 1 with
// frameColour(i). A test can tell from one pixel which frame it was given.
std::vector<QImage> tenFrames(int w = 40, int h = 30)
{
    std::vector<QImage> frames;
    for (int i = 1; i <= 10; ++i)
        frames.push_back(solidFrame(w, h, frameColour(i)));
    return frames;
}

// Sorted by name as text, so b10 would come before b2; the lists compared name by name here have
// at most four files. A folder that doesn't exist gives an empty list.
QStringList bmpFiles(const QString &folder)
{
    return QDir(folder).entryList({u"*.bmp"_s}, QDir::Files, QDir::Name);
}

} // namespace

TEST(Cartoon, AviCountIntervalAndFrames)
{
    TempDir dir;
    const QString raw = dir.file(u"clip.avi"_s);
    ASSERT_TRUE(makeAvi(raw, tenFrames(), AviCodec::RawBgr24, 1, 25));
    EXPECT_EQ(GetCartoonFrameCount(raw), 10);
    // The interval is in milliseconds: a time base of 1/25 s gives 40.
    EXPECT_EQ(GetCartoonSpeed(raw), 40);
    EXPECT_EQ(clipSize(raw), QSize(40, 30));
    const QImage first = clipFrame(raw, 1, false);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(40, 30));
    // The mask drops the alpha byte, which carries nothing in these frames and may differ between
    // image formats.
    EXPECT_EQ(first.pixel(20, 15) & 0xFFFFFF, frameColour(1) & 0xFFFFFF);
    EXPECT_EQ(clipFrame(raw, 10, false).pixel(0, 0) & 0xFFFFFF, frameColour(10) & 0xFFFFFF);
    // Frame numbers run from 1 to the count; one past the end gives a null image, not the last
    // frame again.
    EXPECT_TRUE(clipFrame(raw, 11, false).isNull());

    // The upper-case extension shows that clip types are matched without regard to case. The time
    // base 1001/30000 s is 33.37 ms, which is stored as the whole number 33.
    const QString mpeg = dir.file(u"ntsc.AVI"_s);
    ASSERT_TRUE(makeAvi(mpeg, tenFrames(64, 48), AviCodec::Mpeg4, 1001, 30000));
    EXPECT_EQ(GetCartoonFrameCount(mpeg), 10);
    EXPECT_EQ(GetCartoonSpeed(mpeg), 33);

    // A header whose rate is 0 stores 100.
    ASSERT_TRUE(patchAviRate(raw, 0));
    EXPECT_EQ(GetCartoonSpeed(raw), 100);
}

TEST(Cartoon, RenderWritesEveryCartTypeThFrame)
{
    TempDir dir;
    const QString clip = dir.file(u"clip.Avi"_s);
    ASSERT_TRUE(makeAvi(clip, tenFrames(), AviCodec::RawBgr24, 1, 25));
    IniFile ini(dir.file(u"Project.ini"_s));
    const QString section = u"Scr1j1t1"_s;
    ini.writeString(section, u"dir"_s, clip);
    ini.writeInteger(section, u"CartType"_s, 3);
    const QString out = dir.file(u"out"_s) + u"/"_s;
    QDir().mkpath(out);
    // With ten frames and a step of 3, frames 1, 4, 7 and 10 are taken, hence 4. The files are
    // numbered b1 to b4 without gaps, not by the frame they came from.
    EXPECT_EQ(RenderCartoonFrames(ini, out, section), 4);
    EXPECT_EQ(bmpFiles(out),
              (QStringList{u"Scr1j1t1b1.bmp"_s, u"Scr1j1t1b2.bmp"_s, u"Scr1j1t1b3.bmp"_s, u"Scr1j1t1b4.bmp"_s}));
    const int expected[] = {1, 4, 7, 10};
    for (int m = 1; m <= 4; ++m) {
        const QImage frame = Canvas::loadBitmap(out + u"Scr1j1t1b%1.bmp"_s.arg(m));
        EXPECT_EQ(frame.size(), QSize(40, 30)); // the clip's size: the packer stretches
        EXPECT_EQ(WinColors::fromRgb(frame.pixel(5, 5)), WinColors::fromRgb(frameColour(expected[m - 1]))) << m;
    }

    // CartType below 1 counts as 1; inversion turns black white and red cyan.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    ini.writeInteger(section, u"CartType"_s, 0);
    ini.writeBool(section, u"Invert"_s, true);
    EXPECT_EQ(RenderCartoonFrames(ini, out, section), 10);
    const QImage inv = Canvas::loadBitmap(out + u"Scr1j1t1b1.bmp"_s);
    const QRgb c = frameColour(1);
    // Inversion complements each channel by itself: frame 1's (20, 235, 60) becomes (235, 20,
    // 195).
    EXPECT_EQ(inv.pixel(0, 0) & 0xFFFFFF, qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)) & 0xFFFFFF);

    const QString bw = dir.file(u"bw.avi"_s);
    ASSERT_TRUE(
        makeAvi(bw, {solidFrame(8, 8, qRgb(0, 0, 0)), solidFrame(8, 8, qRgb(255, 0, 0))}, AviCodec::RawBgr24, 1, 25));
    // Canvas::pixel gives the colour with red in the lowest byte, unlike QRgb, so the expected
    // numbers here read blue, green, red.
    EXPECT_EQ(Canvas::pixel(clipFrame(bw, 1, true), 1, 1), 0xFFFFFFu);
    EXPECT_EQ(Canvas::pixel(clipFrame(bw, 2, true), 1, 1), 0xFFFF00u); // red 0x0000FF becomes cyan
}

TEST(Cartoon, GifFramesAreCompositedAtTheLogicalScreen)
{
    TempDir dir;
    // A black background; each frame adds one small square, so FFmpeg writes later frames as
    // sub-rectangles.
    std::vector<QImage> frames;
    QImage frame = solidFrame(40, 30, qRgb(0, 0, 0));
    const QRgb squares[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // The squares start at x = 2, 14 and 26 and are 6 wide, so they never touch. The picture isn't
    // cleared between rounds: frame 3 holds all three squares, which is what a composited read
    // must give back.
    for (int i = 0; i < 3; ++i) {
        for (int y = 2; y < 8; ++y)
            for (int x = 2 + 12 * i; x < 8 + 12 * i; ++x)
                frame.setPixel(x, y, squares[i]);
        frames.push_back(frame);
    }
    const QString gif = dir.file(u"anim.GIF"_s);
    ASSERT_TRUE(makeGif(gif, frames));
    EXPECT_EQ(GetCartoonFrameCount(gif), 3);
    // makeGif sets the frames a hundredth of a second apart, yet 100 is expected: a delay this
    // short isn't reported as it stands.
    EXPECT_EQ(GetCartoonSpeed(gif), 100);
    EXPECT_EQ(clipSize(gif), QSize(40, 30));
    const QImage third = clipFrame(gif, 3, false);
    ASSERT_EQ(third.size(), QSize(40, 30));
    EXPECT_EQ(Canvas::pixel(third, 4, 4), 0x0000FFu);  // frame 1's square kept
    EXPECT_EQ(Canvas::pixel(third, 16, 4), 0x00FF00u); // frame 2's
    EXPECT_EQ(Canvas::pixel(third, 28, 4), 0xFF0000u); // its own
    // A point outside all the squares: the background must survive the later sub-rectangles too.
    EXPECT_EQ(Canvas::pixel(third, 20, 20), 0x000000u);
}

TEST(Cartoon, UnreadableClipsGiveNothingAndNeverCrash)
{
    TempDir dir;
    const QString good = dir.file(u"good.avi"_s);
    ASSERT_TRUE(makeAvi(good, tenFrames(), AviCodec::RawBgr24, 1, 25));
    const QByteArray bytes = readBytes(good);
    // The first 100 bytes end inside the AVI's headers, so the type is recognisable but no stream
    // can be opened.
    const QString head = dir.write(u"head.avi"_s, bytes.left(100));
    const QString garbage = dir.write(u"garbage.avi"_s, QByteArray(5000, 'x'));
    // Only the signature is that of a GIF; what follows is filler, so a check of the first bytes
    // alone would take it for a clip.
    const QString gifGarbage = dir.write(u"garbage.gif"_s, QByteArray("GIF89a") + QByteArray(200, '\x7f'));
    // Sound AVI bytes under a .bmp name must be refused as well: the name's extension decides
    // whether a file counts as a clip.
    const QString picture = dir.write(u"picture.bmp"_s, bytes);
    for (const QString &path : {head, garbage, gifGarbage, picture, dir.file(u"missing.avi"_s), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GetCartoonFrameCount(path), 0);
        EXPECT_EQ(GetCartoonSpeed(path), 0);
        EXPECT_FALSE(clipSize(path).isValid());
        EXPECT_FALSE(SaveCartoonFrame(path, dir.file(u"frame.bmp"_s), 1, false));
        // A save that fails must leave no empty or partial file behind, since the data pass would
        // find it in the folder.
        EXPECT_FALSE(QFile::exists(dir.file(u"frame.bmp"_s)));
        // The placeholder: black with the red "动画".
        const QImage shown = renderCartoonArea({64, 32}, path, false);
        EXPECT_EQ(shown.size(), QSize(64, 32));
        EXPECT_EQ(Canvas::pixel(shown, 0, 0), 0u);
    }
    // Cut in the middle of its frames: what can be decoded is written, nothing more.
    const QString cut = dir.write(u"cut.avi"_s, bytes.left(bytes.size() * 6 / 10));
    IniFile ini(dir.file(u"Project.ini"_s));
    ini.writeString(u"S"_s, u"dir"_s, cut);
    const QString out = dir.file(u"out"_s) + u"/"_s;
    QDir().mkpath(out);
    const int written = RenderCartoonFrames(ini, out, u"S"_s);
    EXPECT_LE(written, 10);
    EXPECT_EQ(bmpFiles(out).size(), qsizetype(written));
}

TEST(Cartoon, AreaPictureIsTheFirstFrameStretched)
{
    TempDir dir;
    const QString clip = dir.file(u"big.avi"_s);
    ASSERT_TRUE(makeAvi(clip, {solidFrame(320, 240, qRgb(0, 0, 255)), solidFrame(320, 240, qRgb(255, 0, 0))},
                        AviCodec::RawBgr24, 1, 25));
    EXPECT_EQ(clipSize(clip), QSize(320, 240));
    // The clip is 4:3 and the area 2:1. Keeping the proportions would fill only about 43 of the 64
    // columns, so a blue pixel in the far corner proves that the picture is stretched over the
    // whole area.
    const QImage shown = renderCartoonArea({64, 32}, clip, false);
    EXPECT_EQ(shown.size(), QSize(64, 32));
    EXPECT_EQ(Canvas::pixel(shown, 63, 31), 0xFF0000u); // blue
}

TEST(Cartoon, TheDataMakingPassWritesAnAnimationsFrames)
{
    TempDir dir;
    const QString clip = dir.file(u"clip.avi"_s);
    ASSERT_TRUE(makeAvi(clip, tenFrames(), AviCodec::RawBgr24, 1, 25));
    // The least project the pass can walk: one screen, one act, one area, of type 11. With
    // CartType 5 the ten frames give frames 1 and 6, hence two files, in the folder named after
    // the screen, act and area numbers.
    IniFile ini(dir.file(u"Project.ini"_s));
    ini.writeString(u"scrnum"_s, u"scrnum"_s, u"1"_s);
    ini.writeString(u"Scr1"_s, u"actnum"_s, u"1"_s);
    ini.writeString(u"Scr1j1"_s, u"Dnum"_s, u"1"_s);
    ini.writeString(u"Scr1j1t1"_s, u"type"_s, u"11"_s);
    ini.writeString(u"Scr1j1t1"_s, u"dir"_s, clip);
    ini.writeString(u"Scr1j1t1"_s, u"CartType"_s, u"5"_s);
    MakeDataPass pass;
    pass.renderers = MakeDataPass::standardRenderers(ini, dir.path() + u"/"_s);
    pass.run(ini, dir.path() + u"/"_s, 0, 10);
    EXPECT_EQ(bmpFiles(dir.file(u"Image/Screen1/Act1/Area1"_s)),
              (QStringList{u"Scr1j1t1b1.bmp"_s, u"Scr1j1t1b2.bmp"_s}));
}

// Modules looked for only in the given folders for the test's span, then where they normally are.
struct ModuleFolders {
    explicit ModuleFolders(const QStringList &folders) { Modules::setFolders(folders); }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests don't go on looking in a deleted temporary folder.
    ~ModuleFolders() { Modules::setFolders({}); }
};

TEST(Cartoon, TheAviDecoderIsLoadedAtTheFirstAviClipAndAMissingOneReadsAsUnreadable)
{
    TempDir dir;
    const QString avi = dir.file(u"clip.avi"_s);
    ASSERT_TRUE(makeAvi(avi, tenFrames(), AviCodec::RawBgr24, 1, 25));
    const QString gif = dir.file(u"clip.gif"_s);
    ASSERT_TRUE(makeGif(gif, {solidFrame(8, 8, qRgb(255, 0, 0)), solidFrame(8, 8, qRgb(0, 255, 0))}));
    IniFile ini(dir.file(u"Project.ini"_s));
    ini.writeString(u"S"_s, u"dir"_s, avi);
    const QString out = dir.file(u"out"_s) + u"/"_s;
    QDir().mkpath(out);

    {
        // An empty list means the usual folders. The GIF has to be read before the AVI: once an
        // AVI has been opened the module is loaded, and the check that a GIF doesn't need it would
        // fail.
        ModuleFolders usual({});
        EXPECT_EQ(GetCartoonFrameCount(gif), 2);
        EXPECT_FALSE(Modules::isLoaded(AviModuleName)) << "a GIF needs no decoder module";
        EXPECT_EQ(GetCartoonFrameCount(avi), 10);
        EXPECT_TRUE(Modules::isLoaded(AviModuleName));
    }

    const QString empty = dir.file(u"empty"_s);
    QDir().mkpath(empty);
    // It carries the module's file name but isn't a library, so it is found and then fails to
    // load, where the empty folder gives nothing to find. Both must look the same to callers.
    const QString broken = dir.write(u"broken/libquor_avi.so"_s, QByteArray(4096, '\x7f'));
    for (const QString &folder : {empty, QFileInfo(broken).path()}) {
        SCOPED_TRACE(folder.toStdString());
        // The module was loaded in the block above, yet must be gone here: setting the folders has
        // to drop a loaded module as well as change where the next one is sought.
        ModuleFolders only({folder});
        EXPECT_EQ(GetCartoonFrameCount(avi), 0);
        EXPECT_EQ(GetCartoonSpeed(avi), 0);
        EXPECT_FALSE(clipSize(avi).isValid());
        EXPECT_TRUE(clipFrame(avi, 1, false).isNull());
        EXPECT_EQ(RenderCartoonFrames(ini, out, u"S"_s), 0);
        EXPECT_TRUE(bmpFiles(out).isEmpty());
        const QImage shown = renderCartoonArea({64, 32}, avi, false);
        EXPECT_EQ(shown.size(), QSize(64, 32));
        EXPECT_EQ(Canvas::pixel(shown, 0, 0), 0u); // the placeholder
        EXPECT_FALSE(Modules::isLoaded(AviModuleName));
        // GIF clips are Qt's own and read as ever.
        EXPECT_EQ(GetCartoonFrameCount(gif), 2);
        EXPECT_EQ(Canvas::pixel(clipFrame(gif, 2, false), 1, 1), 0x00FF00u);
    }
    // The module is found again once it is looked for where it is.
    EXPECT_EQ(RenderCartoonFrames(ini, out, u"S"_s), 10);
}
