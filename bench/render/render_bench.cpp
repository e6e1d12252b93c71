// Rendering and packing: bit-plane packing next to a plain copy of the same bytes, a long title
// cut into frames, and a text page of 50 screenfuls written as frame files.
#include "areas/text/textpagerenderer.h"
#include "areas/text/titlerenderer.h"
#include "platform/inifile.h"
#include "platform/richtext.h"
#include "senddata/bitplanes.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fonts and text layout need a QGuiApplication; a QCoreApplication would not do. It is created on
// the first call and kept until the process ends, with static arguments because Qt goes on
// referring to them.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "bench_render";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// A picture of the six ColorTable colours, black and grey in stripes.
QImage colourful(int w, int h)
{
    // The rows are written through QRgb pointers below, so the bitmap must have 32 bits a pixel.
    QImage image = Canvas::makeBitmap(w, h, 0);
    const QRgb colours[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255), qRgb(255, 0, 255),
                            qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(0, 0, 0),   qRgb(20, 20, 20)};
    // Stripes are three pixels wide and move on by one colour per row, which makes them slanted.
    // At x = 7, y = 4 the index is (2 + 4) % 8 = 6, black. A row repeats after 24 pixels.
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = colours[(x / 3 + y) % 8];
    }
    return image;
}

// The picture is made once outside the loop, so only the packing is timed. Throughput counts the
// source at 4 bytes a pixel, 524,288 bytes for 512 x 256, the same measure as in BM_PlainCopy, so
// the two rates can be compared directly.
void BM_PackBitmap(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const QImage image = colourful(w, h);
    for (auto _ : state) {
        BitPlanes planes = packImage(image, w, h, 32, 1);
        benchmark::DoNotOptimize(planes.PlaneR.data());
    }
    state.SetBytesProcessed(state.iterations() * qint64(w) * h * 4);
}
BENCHMARK(BM_PackBitmap)->Args({512, 256})->Args({2048, 512});

void BM_PlainCopy(benchmark::State &state)
{
    const size_t bytes = size_t(state.range(0)) * size_t(state.range(1)) * 4;
    // Both buffers are filled here, so their memory pages are already in use when the timing
    // starts.
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the memcpy as
        // having no effect.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(bytes));
}
BENCHMARK(BM_PlainCopy)->Args({512, 256})->Args({2048, 512});

// Builds a title whose font changes from character to character. Size, colour and the last font
// field follow i modulo 3, 2 and 5, so the fonts repeat after 30 characters and the text after 29;
// the same character meets the same font again only after 870.
std::vector<RichText::Char> longTitle(int count)
{
    const QString text = u"欢迎光临 Welcome 滚动字幕 0123456789 "_s;
    std::vector<RichText::Char> chars;
    chars.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const FontSpec font{u"宋体"_s, i % 3 == 0 ? 12.0 : 9.0, i % 2 ? 0x0000FFu : 0x00FF00u, i % 5 == 0};
        chars.push_back(RichText::Char{QString(text[i % text.size()]), font});
    }
    return chars;
}

// Times layout and cutting together, on characters prepared beforehand. The frame count starts
// again at 0 in each run, so the counter reports the frames of one title and not a sum over the
// runs.
void BM_Title10000(benchmark::State &state)
{
    ensureApp();
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto chars = longTitle(10000);
    const FontMetricsProvider metrics;
    int frames = 0;
    for (auto _ : state) {
        const TitleLayout layout = layoutTitle(chars, w, h, 0, metrics);
        frames = 0;
        cutTitle(layout, 0x000000, [&](int, const QImage &frame) {
            // constBits reads the pixels without detaching the image, so no copy is added to the
            // measured time.
            benchmark::DoNotOptimize(frame.constBits());
            ++frames;
            return true;
        });
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_Title10000)->Args({64, 16})->Args({512, 32})->Unit(benchmark::kMillisecond);

void BM_TextPage50Screens(benchmark::State &state)
{
    ensureApp();
    QTemporaryDir dir;
    IniFile ini(dir.filePath(u"Project.ini"_s));
    const QString area = u"Scr1j1t1"_s;
    ini.writeInteger(area, u"with"_s, 128);
    ini.writeInteger(area, u"heigth"_s, 32);
    // Lines of one 9-point font; with the page's line spacing two fit a 32-pixel screenful.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const QTextCharFormat fmt = RichText::charFormatOf(FontSpec{u"宋体"_s, 9, 0x0000FF});
    // 100 lines at two to a screenful give the 50 screens.
    for (int i = 0; i < 100; ++i) {
        // A new QTextDocument already holds one empty block, which takes the first line. Inserting
        // a block for it too would leave an empty line at the top and move all the others down.
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), fmt);
        cursor.insertText(u"第"_s + QString::number(i + 1) + u"行 LED 显示屏"_s, fmt);
    }
    const QString page = dir.filePath(u"page.rtf"_s);
    RichText::save(doc, page);
    const QString frames = dir.filePath(u"frames/"_s);
    QDir().mkpath(frames);
    RenderContext ctx{ini, dir.path(), nullptr};
    for (auto _ : state)
        RenderRichTextPage(ctx, frames, area, page, 1, 0x000000, 2, 0, 0, true);
    // Counted in the folder after the last run, outside the timing.
    state.counters["frames"] = RenderedFrames::countPageFrames(frames, area, 1);
}
BENCHMARK(BM_TextPage50Screens)->Unit(benchmark::kMillisecond);

// A page of one paragraph with a colour a character, as the control writes a rainbow text:
// reading it must cost time in proportion to its runs.
QByteArray rainbowPage(int chars)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs24";
    // The first entry of the colour table is empty, so i % 3 + 1 picks entries 1 to 3: red, green
    // and blue. Character 4 gets \cf2, green. Neighbours differ in colour, so no two can share a
    // run. The two hex escapes are the two bytes of one character in code page 936.
    for (int i = 0; i < chars; ++i)
        rtf += "\\cf" + QByteArray::number(i % 3 + 1) + "\\'d6\\'d0";
    rtf += "\\par }\r\n";
    return rtf;
}

void BM_ReadRainbowParagraph(benchmark::State &state)
{
    ensureApp();
    const QByteArray rtf = rainbowPage(int(state.range(0)));
    for (auto _ : state) {
        // A new document for each run, so that every read starts from an empty one.
        QTextDocument doc;
        RichText::read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Items are characters, so a reader whose time is in proportion to its runs shows about the same
// items per second at all three lengths; a falling rate means that the cost grows faster than the
// text.
BENCHMARK(BM_ReadRainbowParagraph)->Arg(1000)->Arg(4000)->Arg(28900)->Unit(benchmark::kMillisecond);

} // namespace
