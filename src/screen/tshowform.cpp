#include "screen/tshowform.h"

#include "platform/appdirs.h"
#include "screen/borderpatterns.h"
#include "ui_tshowform.h"

#include <QImage>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

TShowForm *ShowForm = nullptr;

TShowForm::TShowForm(QWidget *parent) : QWidget(parent), ui(new Ui::TShowForm)
{
    ui->setupUi(this);
    setObjectName(u"ShowForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128)); // navy
    setPalette(pal);
    move(1, 1);

    Image1 = ui->Image1;
    Image2 = ui->Image2;
    Image3 = ui->Image3;
    Image4 = ui->Image4;
    Image5 = ui->Image5;
    Image6 = ui->Image6;
    Image2->setScaledContents(true);

    PopupMPosition = new QMenu(this);
    PopupMPosition->setObjectName(u"PopupMPosition"_s);
    NUp = PopupMPosition->addAction(u"上对齐"_s);
    NUp->setObjectName(u"NUp"_s);
    NDown = PopupMPosition->addAction(u"下对齐"_s);
    NDown->setObjectName(u"NDown"_s);
    NLeft = PopupMPosition->addAction(u"左对齐"_s);
    NLeft->setObjectName(u"NLeft"_s);
    NRight = PopupMPosition->addAction(u"右对齐"_s);
    NRight->setObjectName(u"NRight"_s);

    // The border list starts on its initial pattern, so a program added before any border was
    // shown stores that pattern.
    loadBorderPattern(BorderPatterns::InitialIndex);
}

TShowForm::~TShowForm()
{
    delete ui;
}

bool TShowForm::loadBorderPattern(int n)
{
    if (n < 0 || n >= BorderPatterns::Count)
        return !BorderImagePath.isEmpty();
    BorderImagePath = BorderPatterns::storedPath(n);
    BorderPatternFile = BorderPatterns::patternFile(AppDirs::current().program(), BorderImagePath, 1);
    const QImage pattern(BorderPatternFile);
    Image6->setPixmap(QPixmap::fromImage(pattern));
    Image2->resize(pattern.size());
    return !pattern.isNull();
}

QSize TShowForm::borderPatternSize() const
{
    return Image2->size();
}
