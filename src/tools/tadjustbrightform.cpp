#include "tools/tadjustbrightform.h"
#include "ui_tadjustbrightform.h"

using namespace Qt::Literals::StringLiterals;

TAdjustBrightForm *AdjustBrightForm = nullptr;

TAdjustBrightForm::TAdjustBrightForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAdjustBrightForm>())
{
    ui->setupUi(this);
    setObjectName(u"AdjustBrightForm"_s);
}

TAdjustBrightForm::~TAdjustBrightForm() = default;
