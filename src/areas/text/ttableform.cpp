#include "areas/text/ttableform.h"
#include "ui_ttableform.h"

using namespace Qt::Literals::StringLiterals;

TTableForm *TableForm = nullptr;

TTableForm::TTableForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTableForm>())
{
    ui->setupUi(this);
    setObjectName(u"TableForm"_s);
}

TTableForm::~TTableForm() = default;
