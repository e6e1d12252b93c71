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

template <typename Frame> Frame *addFrame(QWidget *owner, QLayout *layout, const QString &name)
{
    auto *frame = new Frame(owner);
    frame->setObjectName(name);
    layout->addWidget(frame);
    return frame;
}

} // namespace

TProForm::TProForm(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TProForm>())
{
    ui->setupUi(this);
    setObjectName(u"ProForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    QLayout *row = ui->FramesLayout;
    FrameAct1 = addFrame<TFrameAct>(this, row, u"FrameAct1"_s);
    FrameText1 = addFrame<TFrameText>(this, row, u"FrameText1"_s);
    FrameTitle1 = addFrame<TFrameTitle>(this, row, u"FrameTitle1"_s);
    FrameLocat1 = addFrame<TFrameLocat>(this, row, u"FrameLocat1"_s);
    FrameTemperature1 = addFrame<TFrameTemperature>(this, row, u"FrameTemperature1"_s);
    FrameHum1 = addFrame<TFrameHum>(this, row, u"FrameHum1"_s);
    FrameTime1 = addFrame<TFrameTime>(this, row, u"FrameTime1"_s);
    FrameCountdown1 = addFrame<TFrameCountdown>(this, row, u"FrameCountdown1"_s);
    FramePlate1 = addFrame<TFramePlate>(this, row, u"FramePlate1"_s);
    FrameNoise1 = addFrame<TFrameNoise>(this, row, u"FrameNoise1"_s);
    FrameCartoon1 = addFrame<TFrameCartoon>(this, row, u"FrameCartoon1"_s);
    FrameLunarCalendar1 = addFrame<TFrameLunarCalendar>(this, row, u"FrameLunarCalendar1"_s);
}

TProForm::~TProForm() = default;

QList<QWidget *> TProForm::frames() const
{
    return {FrameAct1,  FrameText1,      FrameTitle1, FrameLocat1, FrameTemperature1, FrameHum1,
            FrameTime1, FrameCountdown1, FramePlate1, FrameNoise1, FrameCartoon1,     FrameLunarCalendar1};
}
