#include "areas/text/ttextpaperform.h"
#include "ui_ttextpaperform.h"

using namespace Qt::Literals::StringLiterals;

TTextPaperForm *TextPaperForm = nullptr;

TTextPaperForm::TTextPaperForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTextPaperForm>())
{
    ui->setupUi(this);
    setObjectName(u"TextPaperForm"_s);
}

TTextPaperForm::~TTextPaperForm() = default;
