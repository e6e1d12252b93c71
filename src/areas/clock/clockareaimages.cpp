/*
 * Links the settings of clock-family areas to their pictures on the simulated screen. drawFromKeys
 * reads a section's keys into settings and passes them to the draw function for its type; a caller
 * that has settings already can call that function directly. Each draw function finds the area
 * image by section name, renders at that image's size and hands over the picture. The current time
 * is taken at the moment of drawing, so a repeated call moves the clocks on.
 */
#include "areas/clock/clockareaimages.h"

#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "areas/clock/lunarcalendar.h"
#include "areas/clock/cartoonclip.h"
#include "areas/clock/clockkeys.h"
#include "model/ttreevform.h"
#include "platform/inifile.h"
#include "screen/areaimage.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace ClockAreaImages {

namespace {

QSize sizeOf(const AreaImage *image)
{
    return image->size();
}

// A null picture is dropped, so the area keeps showing what it had before.
void show(AreaImage *image, const QImage &picture)
{
    if (!picture.isNull())
        image->setPicture(picture);
}

} // namespace

AreaImage *areaImage(const QString &section)
{
    // Gives null while the tree form does not exist, and the draw functions then draw nothing.
    return TreeVForm ? TreeVForm->findAreaImage(section) : nullptr;
}

void drawTime(const QString &section, const TimeAreaSettings &s)
{
    if (AreaImage *image = areaImage(section))
        show(image, renderTimeArea(sizeOf(image), s, QDateTime::currentDateTime()));
}

void drawPlate(const QString &section, const PlateAreaSettings &s)
{
    if (AreaImage *image = areaImage(section))
        show(image, renderPlateArea(sizeOf(image), s, QTime::currentTime()));
}

void drawCountdown(const QString &section, const CountdownAreaSettings &s)
{
    if (AreaImage *image = areaImage(section))
        show(image, renderCountdownArea(sizeOf(image), s, QDateTime::currentDateTime()));
}

void drawSensor(const QString &section, SensorKind kind, const SensorAreaSettings &s)
{
    if (AreaImage *image = areaImage(section))
        show(image, renderSensorArea(sizeOf(image), kind, s));
}

void drawLunar(const QString &section, const LunarAreaSettings &s)
{
    AreaImage *image = areaImage(section);
    if (!image)
        return;
    bool leap = false;
    show(image, renderLunarArea(sizeOf(image), s, QDateTime::currentDateTime(), &leap));
    // Set only after a drawing; when the area image is missing, the earlier value stays.
    LunarState::IsLeapMonth = leap;
}

int drawCartoon(const QString &section, const QString &path, bool invert)
{
    // Counted before the image is looked up, so the caller gets the number even when there is
    // nothing to draw into.
    const int count = Cartoon::GetCartoonFrameCount(path);
    if (AreaImage *image = areaImage(section))
        show(image, Cartoon::renderCartoonArea(sizeOf(image), path, invert));
    return count;
}

bool drawFromKeys(int areaType, const QString &section)
{
    // The project pointer is tested first because it is dereferenced just below.
    if (!openProject().ProjectIni || !areaImage(section))
        return false;
    const IniFile &ini = *openProject().ProjectIni;
    switch (areaType) {
    case 6:
        drawTime(section, ClockKeys::timeArea(ini, section, ClockKeys::Defaults::Loader));
        return true;
    case 7:
        drawPlate(section, ClockKeys::plateArea(ini, section, ClockKeys::Defaults::Loader));
        return true;
    case 8:
        drawCountdown(section, ClockKeys::countdownArea(ini, section, QDateTime::currentDateTime()));
        return true;
    case 9:
    case 10:
    // The three sensor types share one path and differ only in the kind derived from the type
    // number; 11, between them, is the animation.
    case 12: {
        const SensorKind kind = ClockKeys::sensorKind(areaType);
        drawSensor(section, kind, ClockKeys::sensorArea(ini, section, kind, languageTexts().MianForm_ToolBAddNoise));
        return true;
    }
    case 11:
        drawCartoon(section, ini.readString(section, u"dir"_s, QString()), ini.readBool(section, u"Invert"_s, false));
        return true;
    case 13:
        drawLunar(section, ClockKeys::lunarArea(ini, section));
        return true;
    default:
        return false;
    }
}

} // namespace ClockAreaImages
