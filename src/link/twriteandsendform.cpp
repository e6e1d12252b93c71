#include "link/twriteandsendform.h"
#include "ui_twriteandsendform.h"

using namespace Qt::Literals::StringLiterals;

TWriteAndSendForm *WriteAndSendForm = nullptr;

TWriteAndSendForm::TWriteAndSendForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TWriteAndSendForm>())
{
    ui->setupUi(this);
    setObjectName(u"WriteAndSendForm"_s);
}

TWriteAndSendForm::~TWriteAndSendForm() = default;
