/*
 * Builds the dialog from its ui form and sets the objectName that findWindow compares.
 */
#include "app/tform3.h"
#include "ui_tform3.h"

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm3> Form3;

TForm3::TForm3(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    setObjectName(u"Form3"_s);
}

TForm3::~TForm3() = default;
