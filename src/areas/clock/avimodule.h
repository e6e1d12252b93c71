#pragma once
// The AVI decoder of the animation clips, kept in its own module (libquor_avi.so, built from
// avimodule.cpp) so that FFmpeg is loaded only when an AVI clip is first read. Only Qt types
// cross between the program and the module.

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace Cartoon {

using FrameSink = std::function<bool(int, const QImage &)>;

struct AviModule {
    // The frame count of the clip's best video stream: the header's, or counted by decoding when
    // the header has none; 0 when the clip cannot be read.
    int (*frameCount)(const QString &path);
    // The stream's time base; false when the clip cannot be read.
    bool (*timeBase)(const QString &path, int *num, int *den);
    // The frame size; invalid when the clip cannot be read.
    QSize (*size)(const QString &path);
    // Decodes once, in order, handing frame n (from 1) to sink until it returns false or the
    // clip ends; the number of frames handed over.
    int (*decode)(const QString &path, const FrameSink &sink);
};

inline constexpr char AviModuleName[] = "avi";
inline constexpr char AviModuleEntry[] = "quor_avi_module_v1";

} // namespace Cartoon
