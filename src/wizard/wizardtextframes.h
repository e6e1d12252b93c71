#pragma once
// The wizard's text frames: the rich text of one text area laid out on one line, every character
// at the area's font size and centred on its own height, cut into area-sized frames from the left
// (RenderTextFrames, the frames its preview plays and its data makers send); and the one-image
// variant of the second text field (RenderTextImage). The title renderer's layout and cutting are
// used with no spacing between characters.

#include "areas/text/titlerenderer.h"
#include "platform/richtext.h"

#include <QImage>
#include <QList>
#include <QString>
#include <vector>

namespace WizardText {

// FrameWidth, FrameHeight, LayoutHeight (within which each character is centred) and TextFontSize
// of one text area: its "width", "height", "height" and "font".
struct FrameSettings {
    int frameWidth = 0;
    int frameHeight = 0;
    int layoutHeight = 0;
    int textFontSize = 0;
};

// Pure green drawn dark green while the main program makes its send data (makingSendData).
WinColor drawnColor(WinColor color, bool makingSendData);

// The characters of a rich-text file as the layout takes them (a GBK double-byte character is one
// character); a missing or unreadable file is an empty text. fontSize > 0 replaces every
// character's size; the green rule is applied to every colour.
std::vector<RichText::Char> textCharacters(const QString &rtfPath, int fontSize, bool makingSendData);

// The frames of a text in order: the strip of all characters, at least one frame wide, cut into
// ceil(total / frameWidth) frames of frameWidth x frameHeight; an empty text gives one black
// frame, a width or height below 1 none. metrics replaces the installed fonts for the layout.
QList<QImage> textFrames(const std::vector<RichText::Char> &chars, const FrameSettings &settings,
                         const TextMetrics *metrics = nullptr);

// RenderTextFrames: the frames of the text in rtfPath written as folder + "/" + name + "b" + i +
// ".bmp" from i = 1. Returns the number of frames, or -1 (after writing the ones before) when a
// frame file cannot be written; failedFile then names it.
int RenderTextFrames(const QString &rtfPath, const QString &folder, const QString &name, const FrameSettings &settings,
                     bool makingSendData, QString *failedFile = nullptr);

// Opens the fonts the frames of a text area at fontSize are laid out in (the area's font for
// Latin and Chinese characters), so that the first layout does not wait for them.
void OpenFrameFonts(int fontSize);

// RenderTextImage: the beginning of the text on a layoutWidth x layoutHeight bitmap of the
// background colour, each character at its own size, drawn while the pen has not passed the
// right edge. The image is returned, not stored.
QImage RenderTextImage(const QString &rtfPath, WinColor background, int layoutWidth, int layoutHeight,
                       bool makingSendData);

} // namespace WizardText
