#include "settings/tform2.h"
#include "ui_tform2.h"

#include "link/cardfactory.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace Qt::Literals::StringLiterals;

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setObjectName(u"Form2"_s);
    // The card's factory address, and the gateway a card of this kind ships with.
    ui->Edit1->setText(CardFactory::Ip);
    // The port takes digits and dots; the mask and gateway also "n".
    ui->Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), this));
    for (QLineEdit *edit : {ui->Edit3, ui->Edit4})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.n]*"_s), this));
}

TForm2::~TForm2() = default;

namespace {

QString editText(const QObject *form, const QString &name)
{
    const auto *edit = form->findChild<QLineEdit *>(name);
    return edit ? edit->text() : QString();
}

} // namespace

QString TForm2::portText() const
{
    return editText(this, u"Edit2"_s);
}

QString TForm2::maskText() const
{
    return editText(this, u"Edit3"_s);
}

QString TForm2::gatewayText() const
{
    return editText(this, u"Edit4"_s);
}

void TForm2::setMacText(const QString &text)
{
    if (auto *edit = findChild<QLineEdit *>(u"Edit5"_s))
        edit->setText(text);
}
