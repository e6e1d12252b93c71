#include "areas/text/tframetext.h"
#include "ui_tframetext.h"

#include "app/languagetexts.h"

using namespace Qt::Literals::StringLiterals;

TFrameText::TFrameText(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameText>())
{
    ui->setupUi(this);
    setObjectName(u"FrameText1"_s);
    // The entry effects, numbered by their position.
    ui->CombScrWay->addItems(LanguageTexts::builtinEntryEffects());
    ui->CombScrWay->setCurrentIndex(0);
}

TFrameText::~TFrameText() = default;
