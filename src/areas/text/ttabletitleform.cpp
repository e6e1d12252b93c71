#include "areas/text/ttabletitleform.h"
#include "ui_ttabletitleform.h"

using namespace Qt::Literals::StringLiterals;

TTableTitleForm *TableTitleForm = nullptr;

TTableTitleForm::TTableTitleForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTableTitleForm>())
{
    ui->setupUi(this);
    setObjectName(u"TableTitleForm"_s);
}

TTableTitleForm::~TTableTitleForm() = default;
