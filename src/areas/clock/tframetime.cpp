#include "areas/clock/tframetime.h"
#include "ui_tframetime.h"

using namespace Qt::Literals::StringLiterals;

TFrameTime::TFrameTime(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameTime>())
{
    ui->setupUi(this);
    setObjectName(u"FrameTime1"_s);
}

TFrameTime::~TFrameTime() = default;
