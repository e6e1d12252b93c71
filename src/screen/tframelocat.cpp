#include "screen/tframelocat.h"
#include "ui_tframelocat.h"

using namespace Qt::Literals::StringLiterals;

TFrameLocat::TFrameLocat(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameLocat>())
{
    ui->setupUi(this);
    setObjectName(u"FrameLocat1"_s);
}

TFrameLocat::~TFrameLocat() = default;
