#include "areas/text/tframetitle.h"
#include "ui_tframetitle.h"

#include "app/languagetexts.h"

using namespace Qt::Literals::StringLiterals;

TFrameTitle::TFrameTitle(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameTitle>())
{
    ui->setupUi(this);
    setObjectName(u"FrameTitle1"_s);
    // The entry effects, numbered by their position.
    ui->CombScrWay->addItems(LanguageTexts::builtinEntryEffects());
    ui->CombScrWay->setCurrentIndex(1);
}

TFrameTitle::~TFrameTitle() = default;
