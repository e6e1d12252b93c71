#include "areas/clock/cartoonclip.h"

#include "areas/text/renderedframes.h"
#include "platform/canvas.h"
#include "platform/inifile.h"

#include <QFile>
#include <QImageReader>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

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

// ---- AVI through FFmpeg -----------------------------------------------------------------

struct FormatCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct SwsCloser {
    void operator()(SwsContext *c) const { sws_freeContext(c); }
};

// One AVI file opened with its best video stream and a decoder for it.
class AviClip {
public:
    explicit AviClip(const QString &path)
    {
        av_log_set_level(AV_LOG_QUIET);
        const AVInputFormat *avi = av_find_input_format("avi");
        if (!avi)
            return;
        AVFormatContext *fmt = nullptr;
        const QByteArray file = QFile::encodeName(path);
        if (avformat_open_input(&fmt, file.constData(), avi, nullptr) < 0)
            return;
        m_format.reset(fmt);
        if (avformat_find_stream_info(fmt, nullptr) < 0)
            return;
        const AVCodec *codec = nullptr;
        m_stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (m_stream < 0 || !codec)
            return;
        m_codec.reset(avcodec_alloc_context3(codec));
        if (!m_codec || avcodec_parameters_to_context(m_codec.get(), fmt->streams[m_stream]->codecpar) < 0)
            return;
        if (avcodec_open2(m_codec.get(), codec, nullptr) < 0)
            return;
        if (m_codec->width < 1 || m_codec->height < 1)
            return;
        m_ok = true;
    }

    bool ok() const { return m_ok; }
    AVStream *stream() const { return m_format->streams[m_stream]; }
    QSize size() const { return {m_codec->width, m_codec->height}; }

    // Decodes frames in order until sink returns false or the stream ends.
    int decode(const std::function<bool(int, const QImage &)> &sink)
    {
        if (!m_ok)
            return 0;
        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        if (!packet || !frame)
            return 0;
        int count = 0;
        bool go = true;
        auto drain = [&]() {
            while (go) {
                const int r = avcodec_receive_frame(m_codec.get(), frame.get());
                if (r < 0)
                    return;
                QImage image = toImage(frame.get());
                av_frame_unref(frame.get());
                if (image.isNull()) {
                    go = false;
                    return;
                }
                ++count;
                go = sink(count, image);
            }
        };
        while (go && av_read_frame(m_format.get(), packet.get()) >= 0) {
            if (packet->stream_index == m_stream) {
                // A packet the decoder refuses is skipped; frames it still holds come out.
                avcodec_send_packet(m_codec.get(), packet.get());
                drain();
            }
            av_packet_unref(packet.get());
        }
        if (go) {
            avcodec_send_packet(m_codec.get(), nullptr);
            drain();
        }
        return count;
    }

private:
    QImage toImage(const AVFrame *f)
    {
        if (f->width < 1 || f->height < 1)
            return QImage();
        m_sws.reset(sws_getCachedContext(m_sws.release(), f->width, f->height, AVPixelFormat(f->format), f->width,
                                         f->height, AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr));
        if (!m_sws)
            return QImage();
        QImage image(f->width, f->height, QImage::Format_RGB32);
        if (image.isNull())
            return image;
        uint8_t *dst[4] = {image.bits(), nullptr, nullptr, nullptr};
        int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(m_sws.get(), f->data, f->linesize, 0, f->height, dst, dstStride);
        return image;
    }

    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecCloser> m_codec;
    std::unique_ptr<SwsContext, SwsCloser> m_sws;
    int m_stream = -1;
    bool m_ok = false;
};

// dwScale and dwRate of the first video stream header ("strh" with type "vids").
bool aviScaleRate(const QString &path, quint32 *scale, quint32 *rate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(1 << 16);
    auto u32 = [&head](qsizetype at) {
        return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8 | quint32(quint8(head[at + 2])) << 16 |
               quint32(quint8(head[at + 3])) << 24;
    };
    qsizetype at = 0;
    while ((at = head.indexOf("strh", at)) >= 0) {
        const qsizetype data = at + 8;
        if (data + 28 <= head.size() && head.mid(data, 4) == "vids") {
            *scale = u32(data + 20);
            *rate = u32(data + 24);
            return true;
        }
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
        AviClip clip(path);
        if (!clip.ok())
            return 0;
        const qint64 frames = clip.stream()->nb_frames;
        if (frames > 0)
            return int(std::min<qint64>(frames, INT_MAX));
        return clip.decode([](int, const QImage &) { return true; });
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
        AviClip clip(path);
        if (!clip.ok())
            return 0;
        quint32 scale = 0, rate = 0;
        if (!aviScaleRate(path, &scale, &rate)) {
            const AVRational tb = clip.stream()->time_base;
            scale = quint32(std::max(0, tb.num));
            rate = quint32(std::max(0, tb.den));
        }
        if (rate == 0)
            return 100;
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
        AviClip clip(path);
        return clip.ok() ? clip.size() : QSize();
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
        AviClip clip(path);
        return clip.decode(sink);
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
        if ((n - 1) % cartType == 0) {
            const int m = (n - 1) / cartType + 1;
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
    font.color = 0x0000FF;
    canvas.setFont(font);
    canvas.setBrushColor(0x000000);
    canvas.textOut(2, 2, u"动画"_s);
    return image;
}

} // namespace Cartoon
