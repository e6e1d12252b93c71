/*
 * Connects the clock-family areas to the screen's mouse-up hooks and to the preview table,
 * choosing the work by the area's type number. The callbacks set by install for a mouse-up lead to
 * mouseUpRedraw, which works through the property frames on ProForm, while its clock-drawing
 * callbacks build their settings from the project's keys. previewTick takes the same key-based
 * path for the open project, but hands the settings to ClockAreaImages instead of filling a
 * caller's picture.
 */
#include "areas/clock/clockhooks.h"

#include "model/openproject.h"
#include "areas/clock/cartoonclip.h"
#include "areas/clock/clockareaimages.h"
#include "areas/clock/clockkeys.h"
#include "areas/clock/tframecartoon.h"
#include "areas/clock/tframecountdown.h"
#include "areas/clock/tframehum.h"
#include "areas/clock/tframelunarcalendar.h"
#include "areas/clock/tframenoise.h"
#include "areas/clock/tframeplate.h"
#include "areas/clock/tframetemperature.h"
#include "areas/clock/tframetime.h"
#include "platform/inifile.h"
#include "screen/areahooks.h"
#include "screen/previewtable.h"
#include "screen/tproform.h"
#include "ui_tframecartoon.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>

namespace ClockHooks {

bool mouseUpRedraw(int areaType, const QString &section)
{
    if (!ProForm)
        return false;
    switch (areaType) {
    case 6:
        // Without this frame nothing is drawn, yet the answer is still true: the result says that
        // the type belongs here, not that a picture was made.
        if (TFrameTime *f = ProForm->FrameTime1) {
            f->LoadTimeArea(section);
            f->DrawTimeArea(section);
            f->CombTextFontNameChange(); // laid out again for the new size
        }
        return true;
    case 7:
        ProForm->FramePlate1->DrawPlateArea(section);
        return true;
    case 8:
        ProForm->FrameCountdown1->DrawCountdownArea(section);
        return true;
    case 9:
        ProForm->FrameTemperature1->DrawSensorArea(section);
        return true;
    case 10:
        ProForm->FrameHum1->DrawSensorArea(section);
        return true;
    case 11: {
        TFrameCartoon *f = ProForm->FrameCartoon1;
        // The path and the invert state come from the form's controls as they stand, not from a
        // key read here.
        f->DrawCartoonArea(section, f->controls().EditCartPath->text(), f->controls().CheckBInvert->isChecked());
        return true;
    }
    case 12:
        ProForm->FrameNoise1->DrawSensorArea(section);
        return true;
    case 13:
        ProForm->FrameLunarCalendar1->DrawLunarArea(section);
        return true;
    default:
        return false;
    }
}

bool previewTick(int areaType, const QString &section)
{
    if (!openProject().ProjectIni)
        return false;
    const IniFile &ini = *openProject().ProjectIni;
    switch (areaType) {
    case 6:
        ClockAreaImages::drawTime(section, ClockKeys::timeArea(ini, section, ClockKeys::Defaults::Preview));
        return true;
    case 7:
        ClockAreaImages::drawPlate(section, ClockKeys::plateArea(ini, section, ClockKeys::Defaults::Preview));
        return true;
    case 8:
        // Now is the fallback target, so a countdown with no stored date or time is given the
        // moment of this tick.
        ClockAreaImages::drawCountdown(section, ClockKeys::countdownArea(ini, section, QDateTime::currentDateTime()));
        return true;
    default:
        return false;
    }
}

void install()
{
    // Each callback copies its type number, since the loop variable is gone by the time the screen
    // calls it.
    for (int type = 6; type <= 13; ++type)
        AreaHooks::MouseUpRedraw[size_t(type)] = [type](const QString &area) { mouseUpRedraw(type, area); };
    PreviewTable::entry(11).render = [](const RenderContext &ctx, const QString &prefix, const QString &section) {
        Cartoon::RenderCartoonFrames(ctx.project, prefix, section);
        return true; // a clip that gives no frames leaves none
    };
    for (int type : {6, 7, 8})
        PreviewTable::entry(type).clockDraw = [type](IniFile &project, const QString &section, QImage *picture) {
            if (!picture)
                return;
            // A picture that already has pixels fixes the size of the new drawing; a null one
            // takes its size from the keys.
            const QSize size = picture->isNull() ? ClockKeys::areaSize(project, section) : picture->size();
            // Read once, so that a countdown without stored targets gets exactly the instant it is
            // drawn for.
            const QDateTime now = QDateTime::currentDateTime();
            QImage drawn;
            if (type == 6)
                drawn = renderTimeArea(size, ClockKeys::timeArea(project, section, ClockKeys::Defaults::Preview), now);
            else if (type == 7)
                drawn = renderPlateArea(size, ClockKeys::plateArea(project, section, ClockKeys::Defaults::Preview),
                                        now.time());
            else
                drawn = renderCountdownArea(size, ClockKeys::countdownArea(project, section, now), now);
            // A drawing that comes back null leaves the caller's picture as it was.
            if (!drawn.isNull())
                *picture = drawn;
        };
}

} // namespace ClockHooks
