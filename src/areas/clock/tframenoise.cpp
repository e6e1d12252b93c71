/*
 * Passes loading and drawing of the noise area to a SensorFrame, which gets this frame's control
 * names and the dB unit.
 */
#include "areas/clock/tframenoise.h"
#include "areas/clock/sensorframe.h"
#include "ui_tframenoise.h"

using namespace Qt::Literals::StringLiterals;

TFrameNoise::TFrameNoise(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameNoise>())
{
    ui->setupUi(this);
    setObjectName(u"FrameNoise1"_s);
    // Must follow setupUi, because the helper receives control names and the controls exist only
    // from then on.
    Sensor = new SensorFrame(this, SensorKind::Noise, u"EditNoise"_s, u"Noise"_s, u"TolNoise"_s, u"dB"_s, true);
}

TFrameNoise::~TFrameNoise() = default;

void TFrameNoise::LoadSensorArea(const QString &section)
{
    Sensor->load(section);
}

void TFrameNoise::DrawSensorArea(const QString &section)
{
    Sensor->draw(section);
}
