/*
 * Computes where the four parts of a time area go, from measured text sizes and the area's width
 * and height. layoutTimeArea builds the one font and picks the single-line or multi-line routine;
 * both measure through the given TextMetrics and return a TimeLayout, keeping no state between
 * calls. Stored and drawn positions are separate results, and a caller must use the right pair for
 * date and time.
 */
#include "areas/clock/timelayout.h"

using namespace Qt::Literals::StringLiterals;

TextSize measureTimeText(const QString &text, const FontSpec &font, const TextMetrics &metrics)
{
    TextSize size;
    // Whole code points, so a surrogate pair is measured as one character. An empty text gives 0
    // by 0.
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        size.width += metrics.charWidth(font, ch);
        size.height = metrics.charHeight(font, ch);
    }
    return size;
}

namespace {

TimeLayout singleLine(const TimeLayoutInput &in, const FontSpec &font, const TextMetrics &metrics)
{
    const int W = in.width, H = in.height, s = in.spacing;
    // Trailing blanks are only measured, to keep a gap before the next part.
    const QString blanks = in.bold ? u"  "_s : u" "_s;
    const TextSize t = measureTimeText(in.fixedText + blanks, font, metrics);
    const TextSize d = measureTimeText(in.datePattern + blanks, font, metrics);
    QString week = in.weekSample;
    if (in.italic)
        week += u' ';
    if (in.bold)
        week += u' ';
    const TextSize w = measureTimeText(week, font, metrics);
    const TextSize m = measureTimeText(in.bold ? in.timePattern + u' ' : in.timePattern, font, metrics);

    TimeLayout out;
    // With H 64, height 16 and spacing 0 this gives 24. Unlike the others it has no lower limit: a
    // text taller than the area starts above it.
    out.yT = s + (H - t.height) / 2;
    out.yD = H > d.height ? s + (H - d.height) / 2 : s;
    out.yW = out.yM = H > m.height ? s + (H - m.height) / 2 : 0;

    // A hidden part counts as zero wide, so the next one closes up. With widths 20, 40, 0 and 30
    // the date is at 20 and the time at 60.
    const bool fixedShown = !in.fixedText.isEmpty();
    const int wT = fixedShown ? t.width : 0;
    const int wD = in.dateShown ? d.width : 0;
    const int wW = in.weekShown ? w.width : 0;
    const int wM = in.timeShown ? m.width : 0;
    out.xT = 0;
    if (in.swapDateWeek) {
        out.xW = wT;
        out.xD = wT + wW;
    } else {
        out.xD = wT;
        out.xW = wT + wD;
    }
    out.xM = wT + wD + wW;

    const int total = wT + wD + wW + wM;
    int shift = 0;
    // A row as wide as the area or wider starts at 0 whatever the alignment. With W 128 and total
    // 90, centring shifts by 19 and right alignment by 38.
    if (total < W) {
        if (in.alignCentre)
            shift = (W - total) / 2;
        else if (in.alignRight)
            shift = W - total;
    }
    out.xT += shift;
    out.xD += shift;
    out.xW += shift;
    out.xM += shift;
    out.drawXD = out.xD;
    out.drawXM = out.xM;
    if (in.bold && in.alignRight) {
        out.drawXD -= 10;
        out.drawXM -= 8;
    }
    return out;
}

TimeLayout multiLine(const TimeLayoutInput &in, const FontSpec &font, const TextMetrics &metrics)
{
    const int W = in.width, H = in.height, s = in.spacing;
    const bool fixedShown = !in.fixedText.isEmpty();
    // Without a fixed text a sample character supplies the line height that the rows below are
    // built on.
    const TextSize t = measureTimeText(fixedShown ? in.fixedText : u"北"_s, font, metrics);
    const int hT = t.height;
    const int n = int(fixedShown) + int(in.dateShown) + int(in.weekShown) + int(in.timeShown);
    int top = 0;
    if (n == 1)
        top = (H - hT) / 2;
    else if (n >= 2)
        top = n * hT > H ? 0 : (H - n * hT) / 2;

    // Anything not right-aligned is centred here; left alignment is put to 0 further down. With W
    // 64 and width 40 the result is 12 centred, 24 right, and 14 for a bold date on the right.
    auto across = [&](int width, int rightBold) {
        if (width >= W)
            return 0;
        if (in.alignRight)
            return in.bold ? W - width - rightBold : W - width;
        return (W - width) / 2;
    };

    TimeLayout out;
    // This y stays for two or three parts. With H 64, line height 12, spacing 4 and three parts,
    // top is 14 and the text goes to 10.
    out.yT = top - s;
    out.xT = t.width >= W ? 0 : (in.alignRight ? W - t.width : (W - t.width) / 2);
    const TextSize d = measureTimeText(in.datePattern, font, metrics);
    out.xD = across(d.width, 10);
    const TextSize m = measureTimeText(in.timePattern, font, metrics);
    out.xM = across(m.width, 8);
    out.yM = top + s + (int(fixedShown) + int(in.dateShown) + int(in.weekShown)) * (m.height + s);
    const TextSize w = measureTimeText(in.weekSample, font, metrics);
    out.xW = across(w.width, 4);
    out.yW = top + s + (int(fixedShown) + int(in.dateShown)) * (w.height + s);
    out.yD = top + s;
    if (in.swapDateWeek) {
        out.yW = H / 2 - w.height / 2;
        out.yD = top + s + (int(fixedShown) + int(in.weekShown)) * (w.height + s);
    }
    if (in.alignLeft)
        out.xT = out.xD = out.xW = out.xM = 0;

    const int H2 = H / 2;
    const int s3 = (3 * s) / 2, s1 = s / 2;
    // The shown parts among date, week and time in their vertical order.
    int *order[3];
    // The count of shown parts n decides which entries are read below, so an unset pointer is
    // never followed.
    int count = 0;
    if (in.swapDateWeek) {
        if (in.weekShown)
            order[count++] = &out.yW;
        if (in.dateShown)
            order[count++] = &out.yD;
    } else {
        if (in.dateShown)
            order[count++] = &out.yD;
        if (in.weekShown)
            order[count++] = &out.yW;
    }
    if (in.timeShown)
        order[count++] = &out.yM;

    // From two parts on, the shown rows are placed anew around the middle; a single part keeps the
    // y from above. With H 64, line height 12 and spacing 4 the four rows start at 2, 18, 34 and
    // 50.
    if (n == 4) {
        out.yT = H2 - 2 * hT - s3;
        out.yD = H2 - hT - s1;
        out.yW = H2 + s1;
        out.yM = H2 + hT + s3;
        if (in.swapDateWeek)
            std::swap(out.yD, out.yW);
    } else if (n == 3 && fixedShown) {
        *order[0] = H2 - hT / 2;
        *order[1] = s + H2 + hT / 2;
    } else if (n == 3) {
        // The same numbers give 10, 26 and 42 for three rows without a fixed text.
        out.yD = H2 - (3 * hT) / 2 - s;
        out.yW = H2 - hT / 2;
        if (in.swapDateWeek)
            std::swap(out.yD, out.yW);
        out.yM = s + H2 + hT / 2;
    } else if (n == 2 && fixedShown) {
        *order[0] = s + H2;
    } else if (n == 2) {
        *order[0] = H2 - hT - s;
        *order[1] = s + H2;
    }
    // The bold shift is already in the stored x here, so drawing needs no further one.
    out.drawXD = out.xD;
    out.drawXM = out.xM;
    return out;
}

} // namespace

TimeLayout layoutTimeArea(const TimeLayoutInput &in, const TextMetrics &metrics)
{
    FontSpec font;
    font.name = in.fontName;
    font.pointSize = in.fontSize;
    font.color = 0x0000FF;
    font.bold = in.bold;
    font.italic = in.italic;
    font.underline = in.underline;
    return in.singleLine ? singleLine(in, font, metrics) : multiLine(in, font, metrics);
}
