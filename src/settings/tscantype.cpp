#include "settings/tscantype.h"
#include "ui_tscantype.h"

using namespace Qt::Literals::StringLiterals;

TScantype *Scantype = nullptr;

TScantype::TScantype(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TScantype>())
{
    ui->setupUi(this);
    setObjectName(u"Scantype"_s);
}

TScantype::~TScantype() = default;
