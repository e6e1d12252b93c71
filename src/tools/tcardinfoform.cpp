#include "tools/tcardinfoform.h"
#include "ui_tcardinfoform.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TCardInfoForm> CardInfoForm;

TCardInfoForm::TCardInfoForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TCardInfoForm>())
{
    ui->setupUi(this);
    setObjectName(u"CardInfoForm"_s);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
}

TCardInfoForm::~TCardInfoForm() = default;

void TCardInfoForm::setInfoLine(const QString &label, const QString &text)
{
    if (auto *line = findChild<QLabel *>(label))
        line->setText(text);
}
