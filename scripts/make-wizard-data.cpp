// Makes the quick-start wizard's shipped pictures under a data folder (the repository's data/);
// its scan variants are written by scripts/make-saomiao.py:
//   Configuration Files/Image/M1..M8.jpg  each partition template's areas as labelled rectangles
//   Configuration Files/Image/sj.bmp      the stock digital clock picture of the preview
//   Configuration Files/Image/bp.bmp      the stock clock dial picture of the preview
// The template pictures are drawn from the wizard's own template table at 192 x 64, so they show
// what the wizard writes. Run by scripts/make-wizard-data.sh.

#include "platform/canvas.h"
#include "senddata/clockdata.h"
#include "wizard/wizardtemplates.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace WizardTemplates;

namespace {

constexpr WinColor Red = 0x0000FF, Green = 0x00FF00, Yellow = 0x00FFFF, Cyan = 0xFFFF00, White = 0xFFFFFF;

QString labelOf(const TemplateArea &a)
{
    switch (a.type) {
    case TimeArea:
        return u"数字时钟"_s;
    case DialArea:
        return u"表盘"_s;
    default:
        return a.scrWay == 3 ? u"滚动文字"_s : u"固定文字"_s;
    }
}

WinColor colourOf(const TemplateArea &a)
{
    switch (a.type) {
    case TimeArea:
        return Green;
    case DialArea:
        return Cyan;
    default:
        return a.scrWay == 3 ? Red : Yellow;
    }
}

// Template t on a 192 x 64 screen drawn at twice the size: each area a rectangle in its colour
// with its label in the middle.
QImage templatePicture(WizardTemplate t)
{
    constexpr int W = 192, H = 64, Scale = 2;
    QImage image = Canvas::makeBitmap(W * Scale, H * Scale, WinColors::Black);
    Canvas canvas(image);
    canvas.setFont(FontSpec{u"宋体"_s, 12, White});
    for (const TemplateArea &a : templateAreas(t, W, H)) {
        const int l = a.left * Scale, tp = a.top * Scale, r = (a.left + a.width) * Scale, b = (a.top + a.height) * Scale;
        canvas.setPenColor(colourOf(a));
        canvas.setBrushColor(WinColors::Black);
        canvas.rectangle(l + 1, tp + 1, r - 1, b - 1);
        FontSpec font{u"宋体"_s, 12, colourOf(a)};
        canvas.setFont(font);
        const QString label = labelOf(a);
        canvas.textOut((l + r - canvas.textWidth(label)) / 2, (tp + b - canvas.textHeight()) / 2, label);
    }
    return image;
}

// The digital clock of the preview: date, week and time lines in red.
QImage clockPicture()
{
    QImage image = Canvas::makeBitmap(88, 64, WinColors::Black);
    Canvas canvas(image);
    canvas.setBrushColor(WinColors::Black);
    canvas.setFont(FontSpec{u"宋体"_s, 9, Red});
    canvas.textOut(1, 9, u"2026年01月01日"_s);
    canvas.textOut(18, 27, u"星期四"_s);
    canvas.textOut(1, 45, u"12时00分00秒"_s);
    return image;
}

// The dial of the preview: the wizard's dial at 10:08:30, drawn by the program's dial maker.
QImage dialPicture()
{
    ClockData::DialSettings s;
    s.width = s.height = 64;
    QImage image = ClockData::DrawClockDial(s);
    // Hour hand at 304 degrees (picture 51 + 1), minute hand at 48 (picture 69), second at 180.
    for (int n : {52, 69, 151}) {
        const QImage hand = ClockData::DrawClockHands(s, n).full;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Canvas::pixel(hand, x, y) != WinColors::Black)
                    image.setPixel(x, y, hand.pixel(x, y));
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-wizard-data <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QString images = data + u"/Configuration Files/Image"_s;
    QDir().mkpath(images);
    bool ok = true;
    for (int i = 0; i < TemplateCount; ++i)
        ok = templatePicture(templateAt(i)).save(images + u"/M"_s + QString::number(i + 1) + u".jpg"_s, "JPG", 90) &&
             ok;
    ok = Canvas::saveBitmap(clockPicture(), images + u"/sj.bmp"_s) && ok;
    ok = Canvas::saveBitmap(dialPicture(), images + u"/bp.bmp"_s) && ok;
    if (!ok)
        std::fprintf(stderr, "make-wizard-data: a picture could not be written\n");
    return ok ? 0 : 1;
}
