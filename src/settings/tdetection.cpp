#include "settings/tdetection.h"
#include "ui_tdetection.h"

using namespace Qt::Literals::StringLiterals;

Tdetection *detection = nullptr;

Tdetection::Tdetection(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Tdetection>())
{
    ui->setupUi(this);
    setObjectName(u"detection"_s);
}

Tdetection::~Tdetection() = default;
