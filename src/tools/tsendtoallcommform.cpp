#include "tools/tsendtoallcommform.h"
#include "ui_tsendtoallcommform.h"

using namespace Qt::Literals::StringLiterals;

TSendToAllCommForm *SendToAllCommForm = nullptr;

TSendToAllCommForm::TSendToAllCommForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TSendToAllCommForm>())
{
    ui->setupUi(this);
    setObjectName(u"SendToAllCommForm"_s);
}

TSendToAllCommForm::~TSendToAllCommForm() = default;
