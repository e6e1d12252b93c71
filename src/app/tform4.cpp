/*
 * Builds the dialog from its ui form and sets the objectName that findWindow compares.
 */
#include "app/tform4.h"
#include "ui_tform4.h"

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm4> Form4;

TForm4::TForm4(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm4>())
{
    ui->setupUi(this);
    setObjectName(u"Form4"_s);
}

TForm4::~TForm4() = default;
