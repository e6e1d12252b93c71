#include "screen/tproform.h"
#include "ui_tproform.h"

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

using namespace Qt::Literals::StringLiterals;

TProForm *ProForm = nullptr;

namespace {

// The frames lie on top of each other; the selected node decides which one shows.
template <typename Frame> Frame *addFrame(QWidget *owner, int left, const QString &name)
{
    auto *frame = new Frame(owner);
    frame->setObjectName(name);
    frame->move(left, 0);
    return frame;
}

} // namespace

TProForm::TProForm(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TProForm>())
{
    ui->setupUi(this);
    setObjectName(u"ProForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    setFixedSize(1024, 202);
    FrameAct1 = addFrame<TFrameAct>(this, 4, u"FrameAct1"_s);
    FrameText1 = addFrame<TFrameText>(this, 184, u"FrameText1"_s);
    FrameTitle1 = addFrame<TFrameTitle>(this, 184, u"FrameTitle1"_s);
    FrameLocat1 = addFrame<TFrameLocat>(this, 4, u"FrameLocat1"_s);
    FrameTemperature1 = addFrame<TFrameTemperature>(this, 184, u"FrameTemperature1"_s);
    FrameHum1 = addFrame<TFrameHum>(this, 184, u"FrameHum1"_s);
    FrameTime1 = addFrame<TFrameTime>(this, 184, u"FrameTime1"_s);
    FrameCountdown1 = addFrame<TFrameCountdown>(this, 184, u"FrameCountdown1"_s);
    FramePlate1 = addFrame<TFramePlate>(this, 184, u"FramePlate1"_s);
    FrameNoise1 = addFrame<TFrameNoise>(this, 184, u"FrameNoise1"_s);
    FrameCartoon1 = addFrame<TFrameCartoon>(this, 184, u"FrameCartoon1"_s);
    FrameLunarCalendar1 = addFrame<TFrameLunarCalendar>(this, 184, u"FrameLunarCalendar1"_s);
}

TProForm::~TProForm() = default;

QList<QWidget *> TProForm::frames() const
{
    return {FrameAct1,  FrameText1,      FrameTitle1, FrameLocat1, FrameTemperature1, FrameHum1,
            FrameTime1, FrameCountdown1, FramePlate1, FrameNoise1, FrameCartoon1,     FrameLunarCalendar1};
}
