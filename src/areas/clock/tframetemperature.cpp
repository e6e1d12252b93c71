#include "areas/clock/tframetemperature.h"
#include "ui_tframetemperature.h"

using namespace Qt::Literals::StringLiterals;

TFrameTemperature::TFrameTemperature(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameTemperature>())
{
    ui->setupUi(this);
    setObjectName(u"FrameTemperature1"_s);
}

TFrameTemperature::~TFrameTemperature() = default;
