#include "tools/tform_mac.h"
#include "ui_tform_mac.h"

using namespace Qt::Literals::StringLiterals;

TForm_Mac *Form_Mac = nullptr;

TForm_Mac::TForm_Mac(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm_Mac>())
{
    ui->setupUi(this);
    setObjectName(u"Form_Mac"_s);
}

TForm_Mac::~TForm_Mac() = default;
