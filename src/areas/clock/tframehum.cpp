/*
 * Passes loading and drawing of the humidity area to a SensorFrame, which gets this frame's
 * control names and unit.
 */
#include "areas/clock/tframehum.h"
#include "areas/clock/sensorframe.h"
#include "ui_tframehum.h"

using namespace Qt::Literals::StringLiterals;

TFrameHum::TFrameHum(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameHum>())
{
    ui->setupUi(this);
    setObjectName(u"FrameHum1"_s);
    // Must follow setupUi: the helper receives names, and the controls they stand for exist only
    // from then on.
    Sensor = new SensorFrame(this, SensorKind::Humidity, u"EditHum"_s, u"Hum"_s, u"TolHum"_s, u"50%RH"_s, true);
}

TFrameHum::~TFrameHum() = default;

void TFrameHum::LoadSensorArea(const QString &section)
{
    Sensor->load(section);
}

void TFrameHum::DrawSensorArea(const QString &section)
{
    Sensor->draw(section);
}
