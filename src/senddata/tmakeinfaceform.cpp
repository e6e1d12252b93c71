#include "senddata/tmakeinfaceform.h"
#include "ui_tmakeinfaceform.h"

using namespace Qt::Literals::StringLiterals;

TMakeInfaceForm *MakeInfaceForm = nullptr;

TMakeInfaceForm::TMakeInfaceForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TMakeInfaceForm>())
{
    ui->setupUi(this);
    setObjectName(u"MakeInfaceForm"_s);
}

TMakeInfaceForm::~TMakeInfaceForm() = default;
