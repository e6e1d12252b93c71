#include "areas/clock/tframehum.h"
#include "ui_tframehum.h"

using namespace Qt::Literals::StringLiterals;

TFrameHum::TFrameHum(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameHum>())
{
    ui->setupUi(this);
    setObjectName(u"FrameHum1"_s);
}

TFrameHum::~TFrameHum() = default;
