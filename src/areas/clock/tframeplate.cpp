#include "areas/clock/tframeplate.h"
#include "ui_tframeplate.h"

using namespace Qt::Literals::StringLiterals;

TFramePlate::TFramePlate(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFramePlate>())
{
    ui->setupUi(this);
    setObjectName(u"FramePlate1"_s);
}

TFramePlate::~TFramePlate() = default;
