// The AVI decoder module (libquor_avi.so): AVI clips through FFmpeg, the best video stream decoded
// once, in order, to RGB. Loaded by cartoonclip.cpp on first use; links nothing of the program's
// own libraries.

#include "areas/clock/avimodule.h"

#include <QFile>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace Cartoon {
namespace {

// The library call wants the address of a pointer and nulls it. Here that is the by-value
// parameter, so the unique_ptr's own pointer is untouched and the context is closed once. The
// codec, frame and packet closers work the same way.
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
    // Each failing step returns with m_ok still false, and the members release whatever was opened
    // up to then. Callers must test ok() before stream() or size(), which dereference the contexts
    // unchecked.
    explicit AviClip(const QString &path)
    {
        // The log level is global to FFmpeg, so it stays in force after this clip is closed.
        av_log_set_level(AV_LOG_QUIET);
        const AVInputFormat *avi = av_find_input_format("avi");
        if (!avi)
            return;
        AVFormatContext *fmt = nullptr;
        const QByteArray file = QFile::encodeName(path);
        // Passing the AVI demuxer fixes the format instead of probing for it. On failure the call
        // frees the context itself, so m_format takes ownership only after success.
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
    int decode(const FrameSink &sink)
    {
        if (!m_ok)
            return 0;
        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        if (!packet || !frame)
            return 0;
        int count = 0;
        bool go = true;
        // One packet may give no frame or several, so this takes frames until the decoder returns
        // a negative code. Wanting more input, end of stream and errors all just return to the
        // reading loop.
        auto drain = [&]() {
            while (go) {
                const int r = avcodec_receive_frame(m_codec.get(), frame.get());
                if (r < 0)
                    return;
                // toImage copies the pixels into an image of its own, so the frame can be released
                // before the sink sees the picture.
                QImage image = toImage(frame.get());
                av_frame_unref(frame.get());
                if (image.isNull()) {
                    go = false;
                    return;
                }
                // Counted before the sink is asked, so the frame it stops at is included: a sink
                // that returns false on frame 3 makes decode return 3.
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
        // A null packet tells the decoder that the input is over and makes it give up the frames
        // it still holds. This is skipped once the sink has stopped or a conversion has failed.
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
        // The cached call either reuses the old context or frees it, so ownership is released
        // first to avoid a double free. The size and format come from each frame, so a change
        // within the stream gets a matching context.
        m_sws.reset(sws_getCachedContext(m_sws.release(), f->width, f->height, AVPixelFormat(f->format), f->width,
                                         f->height, AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr));
        if (!m_sws)
            return QImage();
        QImage image(f->width, f->height, QImage::Format_RGB32);
        if (image.isNull())
            return image;
        // RGB32 is a packed format, so only the first plane is used. The stride comes from the
        // image because its lines may be padded.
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

int frameCount(const QString &path)
{
    AviClip clip(path);
    if (!clip.ok())
        return 0;
    // The header's count is taken without decoding; FFmpeg leaves it 0 when unknown, and then the
    // whole clip is decoded with a sink that never stops.
    const qint64 frames = clip.stream()->nb_frames;
    if (frames > 0)
        return int(std::min<qint64>(frames, INT_MAX));
    return clip.decode([](int, const QImage &) { return true; });
}

bool timeBase(const QString &path, int *num, int *den)
{
    AviClip clip(path);
    if (!clip.ok())
        return false;
    *num = clip.stream()->time_base.num;
    *den = clip.stream()->time_base.den;
    return true;
}

QSize size(const QString &path)
{
    AviClip clip(path);
    return clip.ok() ? clip.size() : QSize();
}

int decode(const QString &path, const FrameSink &sink)
{
    AviClip clip(path);
    // No ok() test is needed here: decode returns 0 for a clip that did not open.
    return clip.decode(sink);
}

// The entries are matched to AviModule's fields by position, so both must keep the same order.
const AviModule table{frameCount, timeBase, size, decode};

} // namespace
} // namespace Cartoon

// C linkage keeps the symbol name unmangled, so it must equal the text in AviModuleEntry. The
// table is static, so the pointer stays valid while the module is loaded.
extern "C" Q_DECL_EXPORT const void *quor_avi_module_v1()
{
    return &Cartoon::table;
}
