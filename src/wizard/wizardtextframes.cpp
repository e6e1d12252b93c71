/*
 * Draws the wizard's rich text as images in two ways. For frames, the characters are read from the
 * file, given the area's font size and send colour, laid out as one strip and cut; the frames are
 * either collected in memory or written as numbered bitmaps. The single-image way skips the strip
 * and draws characters one after another on a canvas, each at its own size. Both ways get their
 * characters from textCharacters, so the green rule holds for either.
 */
#include "wizard/wizardtextframes.h"

#include "areas/text/renderedframes.h"
#include "platform/scratchfiles.h"

#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace WizardText {

WinColor drawnColor(WinColor color, bool makingSendData)
{
    return makingSendData && color == WinColor(0x00FF00) ? WinColor(0x008000) : color;
}

std::vector<RichText::Char> textCharacters(const QString &rtfPath, int fontSize, bool makingSendData)
{
    QTextDocument doc;
    if (!RenderedFrames::fileExists(rtfPath) || !RichText::load(rtfPath, doc))
        return {};
    std::vector<RichText::Char> chars = RichText::characters(doc);
    for (RichText::Char &c : chars) {
        // RenderTextImage passes 0 here to keep the sizes stored in the file.
        if (fontSize > 0)
            c.font.pointSize = fontSize;
        c.font.color = drawnColor(c.font.color, makingSendData);
    }
    return chars;
}

QList<QImage> textFrames(const std::vector<RichText::Char> &chars, const FrameSettings &settings,
                         const TextMetrics *metrics)
{
    QList<QImage> frames;
    if (settings.frameWidth < 1 || settings.frameHeight < 1)
        return frames;
    const FontMetricsProvider fonts;
    TitleLayout layout =
        layoutTitle(chars, settings.frameWidth, settings.layoutHeight, 0, metrics ? *metrics : fonts);
    // The characters were centred within layoutHeight; the frames are cut at frameHeight, so the
    // height may be replaced only after the layout.
    layout.height = settings.frameHeight;
    cutTitle(layout, WinColors::Black, [&](int, const QImage &frame) {
        frames.append(frame);
        return true;
    });
    return frames;
}

int RenderTextFrames(const QString &rtfPath, const QString &folder, const QString &name, const FrameSettings &settings,
                     bool makingSendData, QString *failedFile)
{
    if (settings.frameWidth < 1 || settings.frameHeight < 1)
        return 0;
    const std::vector<RichText::Char> chars = textCharacters(rtfPath, settings.textFontSize, makingSendData);
    const FontMetricsProvider fonts;
    TitleLayout layout = layoutTitle(chars, settings.frameWidth, settings.layoutHeight, 0, fonts);
    layout.height = settings.frameHeight;
    // The frames are made again before every preview and send: written straight, not synced.
    const ScratchFiles scratch;
    int written = 0;
    bool ok = true;
    cutTitle(layout, WinColors::Black, [&](int i, const QImage &frame) {
        const QString file = folder + u'/' + name + u'b' + QString::number(i) + u".bmp"_s;
        if (!Canvas::saveBitmap(frame, file)) {
            if (failedFile)
                *failedFile = file;
            ok = false;
            return false;
        }
        // Frames are numbered from 1, so the last index written is also the count.
        written = i;
        return true;
    });
    return ok ? written : -1;
}

void OpenFrameFonts(int fontSize)
{
    if (fontSize <= 0)
        return;
    // The font saveWizardText gives a text without one of its own, at the area's size.
    FontSpec font;
    font.name = u"宋体"_s;
    font.pointSize = fontSize;
    const FontMetricsProvider fonts;
    // The widths are thrown away; asking for them is what gets the font opened, once for a Latin
    // and once for a Chinese character.
    for (const QString &ch : {u"A"_s, u"字"_s})
        fonts.charWidth(font, ch);
}

QImage RenderTextImage(const QString &rtfPath, WinColor background, int layoutWidth, int layoutHeight,
                       bool makingSendData)
{
    QImage bitmap = Canvas::makeBitmap(layoutWidth, layoutHeight, background);
    if (bitmap.isNull())
        return bitmap;
    const std::vector<RichText::Char> chars = textCharacters(rtfPath, 0, makingSendData);
    const FontMetricsProvider fonts;
    {
        // The inner block ends the canvas before the bitmap it draws on is returned.
        Canvas canvas(bitmap, &fonts);
        canvas.setBrushColor(background);
        qint64 x = 0;
        for (const RichText::Char &c : chars) {
            // The test is on the pen's start, so a character crossing the right edge is still
            // drawn and cut off there. With width 64 and characters 16 wide, the pen stops the
            // loop at 80. It also keeps x small enough for the cast to int below.
            if (x > layoutWidth)
                break;
            canvas.setFont(c.font);
            // A character taller than the layout gets a negative top and loses about the same at
            // both ends: 24 in a height of 16 starts at -4.
            canvas.textOut(int(x), (layoutHeight - fonts.charHeight(c.font, c.text)) / 2, c.text);
            x += fonts.charWidth(c.font, c.text);
        }
    }
    return bitmap;
}

} // namespace WizardText
