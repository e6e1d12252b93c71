#include "tools/tadjustdatetimeform.h"
#include "ui_tadjustdatetimeform.h"

using namespace Qt::Literals::StringLiterals;

TAdjustDateTimeForm *AdjustDateTimeForm = nullptr;

TAdjustDateTimeForm::TAdjustDateTimeForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAdjustDateTimeForm>())
{
    ui->setupUi(this);
    setObjectName(u"AdjustDateTimeForm"_s);
}

TAdjustDateTimeForm::~TAdjustDateTimeForm() = default;
