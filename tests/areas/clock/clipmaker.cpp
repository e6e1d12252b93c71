/*
 * Encodes QImages into small AVI and GIF clips with FFmpeg, and can alter the rate in a finished
 * AVI. The public makers pick a codec, a pixel format and a fill callback, and pass them to
 * writeClip, which sets up muxer, encoder and file. encodeAll then asks for one image at a time,
 * has the callback copy it into the encoder's frame and writes the packets. The order is fixed:
 * header, packets, trailer.
 */
#include "clipmaker.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// The colours are distinct, so an exact match finds one index. QRgb has the same 0xAARRGGBB layout
// as FFmpeg's palette entries and can be copied as it is.
const QRgb kPalette[16] = {qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 255, 0),     qRgb(0, 0, 255),
                           qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255),   qRgb(255, 255, 255),
                           qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(0, 0, 128),     qRgb(128, 128, 0),
                           qRgb(0, 128, 128), qRgb(128, 0, 128), qRgb(128, 128, 128), qRgb(64, 64, 64)};

using FrameSource = std::function<QImage(int)>;

bool encodeAll(AVFormatContext *oc, AVStream *st, AVCodecContext *cc, int count, const FrameSource &frames,
               const std::function<bool(AVFrame *, const QImage &)> &fill)
{
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    frame->format = cc->pix_fmt;
    frame->width = cc->width;
    frame->height = cc->height;
    if (av_frame_get_buffer(frame, 0) < 0)
        return false;
    // One frame sent may yield no packet or several, so packets are taken until the encoder has
    // none ready. Times are rescaled because writing the header may have given the stream another
    // time base than the encoder's.
    auto drain = [&]() {
        while (avcodec_receive_packet(cc, pkt) >= 0) {
            av_packet_rescale_ts(pkt, cc->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
    };
    int64_t pts = 0;
    for (int i = 0; i < count; ++i) {
        // The encoder may still hold a reference to the buffer of the frame before; this gives the
        // frame its own copy, so filling it can't change a picture already handed over.
        av_frame_make_writable(frame);
        if (!fill(frame, frames(i)))
            return false;
        frame->pts = pts++;
        avcodec_send_frame(cc, frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended, so that it releases packets it has
    // held back; without it the last frames could be missing.
    avcodec_send_frame(cc, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return true;
}

bool writeClip(const QString &path, const char *muxer, AVCodecID codecId, AVPixelFormat pixFmt, int count,
               const FrameSource &frames, AVRational timeBase,
               const std::function<bool(AVFrame *, const QImage &)> &fill)
{
    if (count < 1)
        return false;
    // Frame 0 sets the size of the clip and is asked for again by encodeAll, so the source must be
    // able to give it twice.
    const QImage first = frames(0);
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext *oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, muxer, file.constData()) < 0)
        return false;
    const AVCodec *codec = avcodec_find_encoder(codecId);
    AVStream *st = avformat_new_stream(oc, nullptr);
    AVCodecContext *cc = avcodec_alloc_context3(codec);
    cc->width = first.width();
    cc->height = first.height();
    cc->pix_fmt = pixFmt;
    cc->time_base = timeBase;
    cc->framerate = av_inv_q(timeBase);
    // Every MPEG-4 frame becomes a keyframe and decodes without its predecessors.
    cc->gop_size = 1;
    // The parameters are copied only after opening, since opening the encoder may fill in data
    // that the muxer needs. From here on `ok` skips all later steps after a failure, while the
    // freeing below still runs.
    bool ok = avcodec_open2(cc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, cc) >= 0;
    st->time_base = timeBase;
    ok = ok && avio_open(&oc->pb, file.constData(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(oc, nullptr) >= 0;
    ok = ok && encodeAll(oc, st, cc, count, frames, fill);
    if (ok)
        av_write_trailer(oc);
    avcodec_free_context(&cc);
    // Freeing the format context doesn't close the file, and pb is reached through it, so this
    // comes first.
    if (oc->pb)
        avio_closep(&oc->pb);
    avformat_free_context(oc);
    return ok;
}

bool fillBySws(AVFrame *frame, const QImage &image)
{
    // The 32-bit format matches AV_PIX_FMT_RGB32 below. Point sampling at equal size keeps solid
    // colours unblended.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    SwsContext *sws = sws_getContext(rgb.width(), rgb.height(), AV_PIX_FMT_RGB32, frame->width, frame->height,
                                     AVPixelFormat(frame->format), SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws)
        return false;
    const uint8_t *src[4] = {rgb.constBits(), nullptr, nullptr, nullptr};
    const int stride[4] = {int(rgb.bytesPerLine()), 0, 0, 0};
    sws_scale(sws, src, stride, 0, rgb.height(), frame->data, frame->linesize);
    sws_freeContext(sws);
    return true;
}

} // namespace

bool makeAvi(const QString &path, int count, const std::function<QImage(int)> &frameAt, AviCodec codec, int num,
             int den)
{
    av_log_set_level(AV_LOG_QUIET);
    if (codec == AviCodec::RawBgr24)
        return writeClip(path, "avi", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_BGR24, count, frameAt, {num, den}, fillBySws);
    return writeClip(path, "avi", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P, count, frameAt, {num, den}, fillBySws);
}

bool makeAvi(const QString &path, const std::vector<QImage> &frames, AviCodec codec, int num, int den)
{
    // The lambda refers to the caller's vector, which is fine as all frames are fetched before
    // this returns. An empty vector gives count 0 and so false.
    return makeAvi(
        path, int(frames.size()), [&frames](int i) { return frames[size_t(i)]; }, codec, num, den);
}

bool makeGif(const QString &path, const std::vector<QImage> &frames)
{
    av_log_set_level(AV_LOG_QUIET);
    return writeClip(
        path, "gif", AV_CODEC_ID_GIF, AV_PIX_FMT_PAL8, int(frames.size()),
        [&frames](int i) { return frames[size_t(i)]; }, {1, 100},
        [](AVFrame *frame, const QImage &image) {
            auto *palette = reinterpret_cast<uint32_t *>(frame->data[1]);
            for (int i = 0; i < 256; ++i)
                palette[i] = i < 16 ? (kPalette[i] | 0xFF000000u) : 0xFF000000u;
            for (int y = 0; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x) {
                    const QRgb c = image.pixel(x, y) | 0xFF000000u;
                    // A colour outside the palette stays at index 0 and comes out black, without
                    // an error.
                    int index = 0;
                    for (int i = 0; i < 16; ++i)
                        if ((kPalette[i] | 0xFF000000u) == c)
                            index = i;
                    // Rows are linesize bytes apart, which can be more than the width.
                    frame->data[0][y * frame->linesize[0] + x] = uint8_t(index);
                }
            return true;
        });
}

QImage solidFrame(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool patchAviRate(const QString &path, quint32 rate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    qsizetype at = 0;
    while ((at = bytes.indexOf("strh", at)) >= 0) {
        // After the "strh" tag and its 4-byte size, the stream header starts at +8 with its type;
        // headers of other streams are passed over. The rate lies 24 bytes into it, low byte
        // first: 25 would be 19 00 00 00.
        if (bytes.mid(at + 8, 4) == "vids") {
            for (int i = 0; i < 4; ++i)
                bytes[at + 8 + 24 + i] = char((rate >> (8 * i)) & 0xFF);
            file.seek(0);
            return file.write(bytes) == bytes.size();
        }
        at += 4;
    }
    return false;
}
