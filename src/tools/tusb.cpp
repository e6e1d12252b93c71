#include "tools/tusb.h"
#include "ui_tusb.h"

using namespace Qt::Literals::StringLiterals;

TUSB *USB = nullptr;

TUSB::TUSB(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TUSB>())
{
    ui->setupUi(this);
    setObjectName(u"USB"_s);
}

TUSB::~TUSB() = default;
