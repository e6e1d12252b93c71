#pragma once
// Rich-text, picture and table pages of a text-and-picture area drawn into screenful bitmaps:
// the frame files that data making sends and preview plays (file mode), or the first screenful
// in the area image (draw mode).

#include "areas/text/renderedframes.h"
#include "platform/richtext.h"

#include <vector>

// One character placed on a screenful: its top-left corner and format.
struct PlacedChar {
    int x = 0;
    int y = 0;
    QString text;
    FontSpec font;
};

struct Screenful {
    std::vector<PlacedChar> chars;
};

// A display line: part of a paragraph broken to the buffer width.
struct DisplayLine {
    RichText::Alignment alignment = RichText::Alignment::Left;
    std::vector<RichText::Char> chars;
    bool endsParagraph = false; // its line end is the paragraph mark
    FontSpec end;               // format of that mark
};

struct PageLayoutOptions {
    int width = 100;
    int height = 80;
    int lineSpace = 0;
    int screenOffset = 0;
    int charSpace = 0;
    bool firstScreenOnly = false; // draw mode: stop at the first full screenful
};

// The paragraphs broken into display lines at breakWidth pixels, in the characters' own fonts, by
// LineBreaker (a word wider than the line is split between characters). An empty paragraph is one
// empty line.
std::vector<DisplayLine> breakLines(const std::vector<RichText::Paragraph> &paragraphs, int breakWidth,
                                    const TextMetrics &metrics);

// The screenfuls of a page: lines placed one after the other, a new screenful when the next
// line would not fit. Always at least one screenful.
std::vector<Screenful> layoutPage(const std::vector<DisplayLine> &lines, const PageLayoutOptions &options,
                                  const TextMetrics &metrics);

// One rich-text page. File mode (toFiles): frames prefix + section + "n" + page + "b" + m +
// ".bmp" from m = 1; draw mode: the first screenful into areaImage. A page file that cannot be
// read draws as an empty page. Returns false when a frame file could not be written.
bool RenderRichTextPage(const RenderContext &ctx, const QString &prefix, const QString &section,
                        const QString &pageFile, int pageNumber, WinColor background, int lineSpace, int screenOffset,
                        int charSpace, bool toFiles, QImage *areaImage = nullptr);

// Every page of a text-and-picture area by its type (2 rich text, 3 picture, 4 table) into frame
// files under prefix. Pages of other types, with a missing file or a picture that cannot be read
// give no frames; later pages keep their own numbers. Returns false when a frame file could not be
// written.
bool RenderTextAreaPages(const RenderContext &ctx, const QString &prefix, const QString &section);
