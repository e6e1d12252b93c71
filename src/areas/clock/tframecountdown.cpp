#include "areas/clock/tframecountdown.h"
#include "ui_tframecountdown.h"

using namespace Qt::Literals::StringLiterals;

TFrameCountdown::TFrameCountdown(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameCountdown>())
{
    ui->setupUi(this);
    setObjectName(u"FrameCountdown1"_s);
}

TFrameCountdown::~TFrameCountdown() = default;
