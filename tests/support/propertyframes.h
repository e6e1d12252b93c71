#pragma once
// The property window's frames for tests that look into them: each is made the first time it is
// used, as selecting a node of its kind makes it.

#include "areas/clock/tframecartoon.h"
#include "areas/clock/tframecountdown.h"
#include "areas/clock/tframehum.h"
#include "areas/clock/tframelunarcalendar.h"
#include "areas/clock/tframenoise.h"
#include "areas/clock/tframeplate.h"
#include "areas/clock/tframetemperature.h"
#include "areas/clock/tframetime.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "screen/tframeact.h"
#include "screen/tframelocat.h"
#include "screen/tproform.h"
#include "shell/captiontable.h"

#include <QString>

// The frame of that name ("FrameAct1"), made now when it was not; nullptr for another name.
inline QWidget *usePropertyFrame(const QString &name)
{
    if (!ProForm)
        return nullptr;
    QWidget *made = nullptr;
    const auto use = [&](const char16_t *frameName, auto &frame) {
        if (!made && name == QStringView(frameName))
            made = frame.get();
    };
    use(u"FrameAct1", ProForm->FrameAct1);
    use(u"FrameText1", ProForm->FrameText1);
    use(u"FrameTitle1", ProForm->FrameTitle1);
    use(u"FrameLocat1", ProForm->FrameLocat1);
    use(u"FrameTemperature1", ProForm->FrameTemperature1);
    use(u"FrameHum1", ProForm->FrameHum1);
    use(u"FrameTime1", ProForm->FrameTime1);
    use(u"FrameCountdown1", ProForm->FrameCountdown1);
    use(u"FramePlate1", ProForm->FramePlate1);
    use(u"FrameNoise1", ProForm->FrameNoise1);
    use(u"FrameCartoon1", ProForm->FrameCartoon1);
    use(u"FrameLunarCalendar1", ProForm->FrameLunarCalendar1);
    return made;
}

inline void useEveryPropertyFrame()
{
    for (const QString &name : captionFrameNames())
        usePropertyFrame(name);
}
