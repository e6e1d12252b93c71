/*
 * Hands its work to one SensorFrame, built on this frame with the temperature kind and its texts
 * once the form is set up; loading and drawing an area pass the section name straight on to it.
 */
#include "areas/clock/tframetemperature.h"
#include "areas/clock/sensorframe.h"
#include "ui_tframetemperature.h"

using namespace Qt::Literals::StringLiterals;

TFrameTemperature::TFrameTemperature(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameTemperature>())
{
    ui->setupUi(this);
    setObjectName(u"FrameTemperature1"_s);
    Sensor = new SensorFrame(this, SensorKind::Temperature, u"EditTemperature"_s, u"Tem"_s, u"TolTemper"_s,
                             u"+28℃,+28度"_s, true);
}

TFrameTemperature::~TFrameTemperature() = default;

void TFrameTemperature::LoadSensorArea(const QString &section)
{
    Sensor->load(section);
}

void TFrameTemperature::DrawSensorArea(const QString &section)
{
    Sensor->draw(section);
}
