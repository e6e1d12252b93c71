/*
 * Builds the dialog from its ui form and sets the objectName that findWindow compares.
 */
#include "app/tform1.h"
#include "ui_tform1.h"

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm1> Form1;

TForm1::TForm1(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    setObjectName(u"Form1"_s);
}

TForm1::~TForm1() = default;
