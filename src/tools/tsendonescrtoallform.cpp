#include "tools/tsendonescrtoallform.h"
#include "ui_tsendonescrtoallform.h"

using namespace Qt::Literals::StringLiterals;

TSendOneScrToAllForm *SendOneScrToAllForm = nullptr;

TSendOneScrToAllForm::TSendOneScrToAllForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TSendOneScrToAllForm>())
{
    ui->setupUi(this);
    setObjectName(u"SendOneScrToAllForm"_s);
}

TSendOneScrToAllForm::~TSendOneScrToAllForm() = default;
