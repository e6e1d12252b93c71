#include "tools/topenandclosescrform.h"
#include "ui_topenandclosescrform.h"

using namespace Qt::Literals::StringLiterals;

TOpenAndCloseScrForm *OpenAndCloseScrForm = nullptr;

TOpenAndCloseScrForm::TOpenAndCloseScrForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TOpenAndCloseScrForm>())
{
    ui->setupUi(this);
    setObjectName(u"OpenAndCloseScrForm"_s);
}

TOpenAndCloseScrForm::~TOpenAndCloseScrForm() = default;
