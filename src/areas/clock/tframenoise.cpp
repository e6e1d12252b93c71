#include "areas/clock/tframenoise.h"
#include "ui_tframenoise.h"

using namespace Qt::Literals::StringLiterals;

TFrameNoise::TFrameNoise(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameNoise>())
{
    ui->setupUi(this);
    setObjectName(u"FrameNoise1"_s);
}

TFrameNoise::~TFrameNoise() = default;
