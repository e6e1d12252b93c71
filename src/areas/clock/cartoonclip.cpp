/*
 * Gives one set of functions for GIF and AVI clips: count, interval, size, single frames and frame
 * export. Each call picks its path by the file's extension and opens the clip afresh, so no clip
 * state is kept between calls. Pictures flow from decodeClip through a sink that can stop the
 * decoding; clipFrame uses it to pick one frame, and RenderCartoonFrames to save every
 * CartType-th. Failures come back as 0, false, an invalid size or a null image, except that
 * renderCartoonArea draws a placeholder instead.
 */
#include "areas/clock/cartoonclip.h"

#include "areas/text/renderedframes.h"
#include "platform/canvas.h"
#include "platform/inifile.h"

#include "areas/clock/avimodule.h"
#include "platform/modules.h"

#include <QFile>
#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace Cartoon {

ClipKind clipKind(const QString &path)
{
    if (path.endsWith(u".gif"_s, Qt::CaseInsensitive))
        return ClipKind::Gif;
    if (path.endsWith(u".avi"_s, Qt::CaseInsensitive))
        return ClipKind::Avi;
    return ClipKind::None;
}

namespace {

// ---- AVI through the decoder module ------------------------------------------------------

// The decoder, loaded on first use; null when its module is missing (every AVI then reads as
// unreadable).
const AviModule *avi()
{
    return Modules::load<AviModule>(AviModuleName, AviModuleEntry);
}

// dwScale and dwRate of the first video stream header ("strh" with type "vids").
bool aviScaleRate(const QString &path, quint32 *scale, quint32 *rate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first 64 KiB are searched; a stream header further on is not found, and
    // GetCartoonSpeed then falls back to the decoder's time base.
    const QByteArray head = file.read(1 << 16);
    // Assembles a little-endian number byte by byte. The quint8 casts stop bytes of 0x80 and above
    // from being sign-extended.
    auto u32 = [&head](qsizetype at) {
        return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8 | quint32(quint8(head[at + 2])) << 16 |
               quint32(quint8(head[at + 3])) << 24;
    };
    qsizetype at = 0;
    while ((at = head.indexOf("strh", at)) >= 0) {
        // The chunk's data starts after the 4-byte tag and its 4-byte length. The check for 28
        // bytes covers the last read, which takes bytes 24 to 27 of the data.
        const qsizetype data = at + 8;
        if (data + 28 <= head.size() && head.mid(data, 4) == "vids") {
            *scale = u32(data + 20);
            *rate = u32(data + 24);
            return true;
        }
        // Steps past this tag; otherwise indexOf would find the same one for ever.
        at += 4;
    }
    return false;
}

// ---- GIF through Qt ---------------------------------------------------------------------

int decodeGif(const QString &path, const std::function<bool(int, const QImage &)> &sink)
{
    QImageReader reader(path, "gif");
    if (!reader.canRead())
        return 0;
    const QSize screen = reader.size();
    int count = 0;
    while (true) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        frame = frame.convertToFormat(QImage::Format_RGB32);
        // A frame of another size is placed at the top left of a black image of the logical
        // screen's size, so the sink gets one size throughout.
        if (screen.isValid() && frame.size() != screen) {
            QImage full = Canvas::makeBitmap(screen.width(), screen.height(), 0x000000);
            Canvas canvas(full);
            canvas.drawImage(0, 0, frame);
            frame = full;
        }
        ++count;
        if (!sink(count, frame))
            break;
        if (!reader.canRead())
            break;
    }
    return count;
}

// The parameter is a copy that detaches when it is changed, so the caller's image keeps its
// pixels.
QImage inverted(QImage image)
{
    image.invertPixels(QImage::InvertRgb);
    return image;
}

} // namespace

int GetCartoonFrameCount(const QString &path)
{
    switch (clipKind(path)) {
    case ClipKind::Gif: {
        QImageReader reader(path, "gif");
        if (!reader.canRead())
            return 0;
        return std::max(0, reader.imageCount());
    }
    case ClipKind::Avi: {
        const AviModule *m = avi();
        return m ? m->frameCount(path) : 0;
    }
    case ClipKind::None:
        break;
    }
    return 0;
}

int GetCartoonSpeed(const QString &path)
{
    switch (clipKind(path)) {
    case ClipKind::Gif:
        // Every readable GIF plays at 100 ms a frame, whatever its own delays say.
        return GetCartoonFrameCount(path) > 0 ? 100 : 0;
    case ClipKind::Avi: {
        const AviModule *m = avi();
        int num = 0, den = 0;
        if (!m || !m->timeBase(path, &num, &den))
            return 0;
        quint32 scale = 0, rate = 0;
        // The file's own scale and rate come first. The time base, seconds per tick as num/den,
        // stands in for them, with negative values raised to 0 before the unsigned cast.
        if (!aviScaleRate(path, &scale, &rate)) {
            scale = quint32(std::max(0, num));
            rate = quint32(std::max(0, den));
        }
        if (rate == 0)
            return 100;
        // The 64-bit product cannot overflow, and the division truncates: scale 1 and rate 25 give
        // 40 ms, scale 1001 and rate 30000 give 33.
        return int(std::min<quint64>(quint64(scale) * 1000 / rate, INT_MAX));
    }
    case ClipKind::None:
        break;
    }
    return 0;
}

QSize clipSize(const QString &path)
{
    switch (clipKind(path)) {
    case ClipKind::Gif: {
        QImageReader reader(path, "gif");
        return reader.canRead() ? reader.size() : QSize();
    }
    case ClipKind::Avi: {
        const AviModule *m = avi();
        return m ? m->size(path) : QSize();
    }
    case ClipKind::None:
        break;
    }
    return QSize();
}

int decodeClip(const QString &path, const std::function<bool(int, const QImage &)> &sink)
{
    switch (clipKind(path)) {
    case ClipKind::Gif:
        return decodeGif(path, sink);
    case ClipKind::Avi: {
        const AviModule *m = avi();
        return m ? m->decode(path, sink) : 0;
    }
    case ClipKind::None:
        break;
    }
    return 0;
}

QImage clipFrame(const QString &path, int n, bool invert)
{
    QImage out;
    if (n < 1)
        return out;
    // Decoding starts at frame 1 on every call, so the cost grows with n. The sink stops at frame
    // n; if the clip ends sooner, out stays null.
    decodeClip(path, [&](int i, const QImage &frame) {
        if (i < n)
            return true;
        out = frame;
        return false;
    });
    return invert && !out.isNull() ? inverted(out) : out;
}

bool SaveCartoonFrame(const QString &path, const QString &target, int n, bool invert)
{
    const QImage frame = clipFrame(path, n, invert);
    return !frame.isNull() && Canvas::saveBitmap(frame, target);
}

int RenderCartoonFrames(const IniFile &project, const QString &prefix, const QString &section)
{
    const QString dir = project.readString(section, u"dir"_s, QString());
    const int cartType = std::max(1, project.readInteger(section, u"CartType"_s, 1));
    const bool invert = project.readBool(section, u"Invert"_s, false);
    const int count = GetCartoonFrameCount(dir);
    if (count < 1)
        return 0;
    int written = 0;
    decodeClip(dir, [&](int n, const QImage &frame) {
        if (n > count)
            return false;
        // With CartType 3, clip frames 1, 4 and 7 are saved as numbers 1, 2 and 3: for frame 4, (4
        // - 1) / 3 + 1 = 2.
        if ((n - 1) % cartType == 0) {
            const int m = (n - 1) / cartType + 1;
            // A failed save is left out of the count, but its number m is still used up, so later
            // files keep their numbers.
            if (Canvas::saveBitmap(invert ? inverted(frame) : frame, RenderedFrames::stripFrame(prefix, section, m)))
                ++written;
        }
        return true;
    });
    return written;
}

QImage renderCartoonArea(QSize size, const QString &path, bool invert)
{
    const QImage first = clipFrame(path, 1, invert);
    if (!first.isNull() && size.width() > 0 && size.height() > 0)
        return Canvas::stretched(first.convertToFormat(QImage::Format_RGB32), size.width(), size.height());
    QImage image = Canvas::makeBitmap(size.width(), size.height(), 0x000000);
    if (image.isNull())
        return image;
    Canvas canvas(image);
    FontSpec font;
    font.name = u"宋体"_s;
    font.pointSize = 11;
    // Colours here hold red in the lowest byte, so this value is red, not blue.
    font.color = 0x0000FF;
    canvas.setFont(font);
    canvas.setBrushColor(0x000000);
    canvas.textOut(2, 2, u"动画"_s);
    return image;
}

} // namespace Cartoon
