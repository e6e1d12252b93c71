#pragma once
// A scrolling title laid out on one strip, one character after the other, each centred
// vertically on its own, and cut into area-wide frames (RenderTitleArea); or its beginning drawn
// into the area image (DrawTitleArea).

#include "areas/text/textpagerenderer.h"

#include <functional>

struct TitleLayout {
    int width = 0;                 // area width W
    int height = 0;                // area height H
    qint64 total = 0;              // widths plus spacing, at least W
    std::vector<PlacedChar> chars; // x along the strip
};

// The title's characters placed on the strip. W must be at least 1.
TitleLayout layoutTitle(const std::vector<RichText::Char> &chars, int width, int height, int charSpace,
                        const TextMetrics &metrics);

// The most frames one title is cut into, and the most card memory they may take: the bit planes
// (three bits a pixel) of one title's frames stay within 32 MiB, more than the largest card
// stores, so a damaged spacing or size in a project file cannot keep the renderer writing files
// for hours or fill the disk (at 512 x 256, 682 frames of 48 KiB on the card, 268 MB of BMP files).
constexpr int MaxTitleFrames = 65535;
constexpr qint64 MaxTitleCardBytes = qint64(32) * 1024 * 1024;

// Number of frames of a strip: total / W rounded up, at least 1, at most what MaxTitleFrames and
// MaxTitleCardBytes allow for W x H frames; 0 when W is below 1.
int titleFrameCount(qint64 total, int width, int height = 1);

// The frames of a laid-out title in order, frame i (from 1) showing strip columns (i - 1) x W to
// i x W - 1, each handed to sink as it is made. Stops when sink returns false.
void cutTitle(const TitleLayout &layout, WinColor background, const std::function<bool(int, const QImage &)> &sink);

// Reads "with", "heigth", "dir", "bcolor" and "wordspace" of the area and writes its frames
// prefix + section + "b" + i + ".bmp". An area narrower than 1 pixel gets no frames. Returns
// false when a frame could not be written.
bool RenderTitleArea(const RenderContext &ctx, const QString &prefix, const QString &section);

// Draws the characters that start inside the area (x <= W) on the background into areaImage.
// titleFile: the title's file; a path that names no file gives an empty title.
void DrawTitleArea(const RenderContext &ctx, const QString &section, WinColor background, const QString &titleFile,
                   QImage *areaImage);
// The same from the title as the title frame holds it (nothing read from disk; the title read only
// as far as the area reaches).
void DrawTitleArea(const RenderContext &ctx, const QString &section, WinColor background, const QTextDocument &title,
                   QImage *areaImage);
