#include "tools/tmanage.h"
#include "ui_tmanage.h"

using namespace Qt::Literals::StringLiterals;

TManage *Manage = nullptr;

TManage::TManage(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TManage>())
{
    ui->setupUi(this);
    setObjectName(u"Manage"_s);
}

TManage::~TManage() = default;
