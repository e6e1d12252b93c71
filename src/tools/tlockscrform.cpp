#include "tools/tlockscrform.h"
#include "ui_tlockscrform.h"

using namespace Qt::Literals::StringLiterals;

TLockScrForm *LockScrForm = nullptr;

TLockScrForm::TLockScrForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TLockScrForm>())
{
    ui->setupUi(this);
    setObjectName(u"LockScrForm"_s);
}

TLockScrForm::~TLockScrForm() = default;
