#include "settings/tform_type.h"
#include "ui_tform_type.h"

using namespace Qt::Literals::StringLiterals;

TForm_Type *Form_Type = nullptr;

TForm_Type::TForm_Type(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm_Type>())
{
    ui->setupUi(this);
    setObjectName(u"Form_Type"_s);
}

TForm_Type::~TForm_Type() = default;
