#include "wizard/tform6.h"
#include "ui_tform6.h"

using namespace Qt::Literals::StringLiterals;

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    setObjectName(u"Form6"_s);
}

TForm6::~TForm6() = default;
