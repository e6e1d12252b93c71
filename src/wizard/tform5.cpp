#include "wizard/tform5.h"
#include "ui_tform5.h"

using namespace Qt::Literals::StringLiterals;

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    setObjectName(u"Form5"_s);
}

TForm5::~TForm5() = default;
