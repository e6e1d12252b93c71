/*
 * Fills the window's fixed set of labels from a hash whose keys are the labels' own object names.
 */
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

void TCardInfoForm::showCaptions(const QHash<QString, QString> &captions)
{
    // A key naming a label outside this list is ignored, so a new line must be added here too.
    QLabel *const lines[] = {ui->Label15, ui->Label14, ui->Label45, ui->Label22, ui->Label17, ui->Label16,
                             ui->Label24, ui->Label25, ui->Label23, ui->Label27, ui->Label40, ui->Label18,
                             ui->Label35, ui->Label38, ui->Label39, ui->Label41, ui->Label29, ui->Label19,
                             ui->Label20, ui->Label1,  ui->Label2,  ui->Label43};
    // Looking up the entry itself tells a missing key from an empty caption: an empty one still
    // clears its line.
    for (QLabel *line : lines)
        if (const auto caption = captions.constFind(line->objectName()); caption != captions.cend())
            line->setText(*caption);
}
