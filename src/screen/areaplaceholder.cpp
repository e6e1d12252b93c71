#include "screen/areaplaceholder.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

#include <QFont>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace AreaPlaceholder {

Record readRecord(const IniFile &ini, int s, int p, int a)
{
    Record r;
    r.name = AreaSection(s, p, a);
    r.type = ini.readInteger(r.name, ProjectKeys::Type, 0);
    r.rect = areaRect(ini, r.name, 32, 32);
    return r;
}

QString placeholderText(int type, const QString &textAreaLabel)
{
    switch (type) {
    case 2:
    case 3:
    case 4:
        return textAreaLabel;
    case TitleArea:
        return u"字幕"_s;
    case TimeArea:
        return u"2009-02-03"_s;
    case CountdownArea:
        return u"0天0时"_s;
    case TemperatureArea:
        return u"温度：+28℃"_s;
    case HumidityArea:
        return u"湿度：50%RH"_s;
    case CartoonArea:
        return u"动画"_s;
    case NoiseArea:
        return u"噪声"_s;
    case LunarArea:
        return u"农历"_s;
    default:
        return {};
    }
}

// The time and countdown types are absent here though they have a text, so theirs is red on a
// transparent ground.
bool placeholderFilled(int type)
{
    switch (type) {
    case 2:
    case 3:
    case 4:
    case TitleArea:
    case TemperatureArea:
    case HumidityArea:
    case CartoonArea:
    case NoiseArea:
    case LunarArea:
        return true;
    default:
        return false;
    }
}

// The lower bound turns a 0 x 0 size into 1 x 1, since a painter cannot open on an empty image.
QImage placeholder(int type, const QSize &size, const QString &textAreaLabel)
{
    // A damaged file can hold any size: the picture stays within what a screen can show.
    const QSize bounded(std::clamp(size.width(), 1, ProjectFile::MaxPixels),
                        std::clamp(size.height(), 1, ProjectFile::MaxPixels));
    QImage image(bounded, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels, so the transparent types need the fill as
    // well.
    image.fill(placeholderFilled(type) ? Qt::black : Qt::transparent);
    const QString text = placeholderText(type, textAreaLabel);
    if (!text.isEmpty()) {
        QPainter painter(&image);
        QFont font = painter.font();
        // Integer division cuts 1056 / 72 to 14 pixels; multiplying first matters, as 96 / 72
        // alone would give 1.
        font.setPixelSize(11 * 96 / 72); // 11 points at 96 DPI
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(QColor(255, 0, 0));
        const QFontMetrics metrics(font);
        // The point given is the baseline's, so adding the ascent puts the top of the line at 2.
        painter.drawText(QPoint(2, 2 + metrics.ascent()), text);
    }
    return image;
}

} // namespace AreaPlaceholder
