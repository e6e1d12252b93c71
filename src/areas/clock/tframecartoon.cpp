#include "areas/clock/tframecartoon.h"
#include "ui_tframecartoon.h"

using namespace Qt::Literals::StringLiterals;

TFrameCartoon::TFrameCartoon(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameCartoon>())
{
    ui->setupUi(this);
    setObjectName(u"FrameCartoon1"_s);
}

TFrameCartoon::~TFrameCartoon() = default;
