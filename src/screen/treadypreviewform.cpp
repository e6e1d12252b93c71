#include "screen/treadypreviewform.h"
#include "ui_treadypreviewform.h"

using namespace Qt::Literals::StringLiterals;

TReadyPreviewForm *ReadyPreviewForm = nullptr;

TReadyPreviewForm::TReadyPreviewForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TReadyPreviewForm>())
{
    ui->setupUi(this);
    setObjectName(u"ReadyPreviewForm"_s);
}

TReadyPreviewForm::~TReadyPreviewForm() = default;
