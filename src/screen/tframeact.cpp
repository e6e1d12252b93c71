#include "screen/tframeact.h"
#include "ui_tframeact.h"

using namespace Qt::Literals::StringLiterals;

TFrameAct::TFrameAct(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameAct>())
{
    ui->setupUi(this);
    setObjectName(u"FrameAct1"_s);
}

TFrameAct::~TFrameAct() = default;
