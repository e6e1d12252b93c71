/*
 * Turns the user's choices into an upgrade run: the lists give a port, a baud list position and a
 * card address, and a click hands them to m_upgrade, which works over m_link. Both report back
 * through the host interfaces the window implements, with link messages going to the left status
 * panel, progress to the bar and other texts to a message box. The lists are filled at the first
 * show, so their positions carry a meaning from then on.
 */
#include "update/tform1.h"

#include "platform/prompts.h"
#include "ui_tform1.h"

#include <QCloseEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

// m_link is built before m_upgrade because the class declares it first; m_upgrade keeps a
// reference to it, so that order must stay.
TForm1::TForm1(SerialPort &serial, LinkTiming &timing, const QString &folder, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), m_link(serial, timing, *this),
      m_upgrade(m_link, *this, folder)
{
    ui->setupUi(this);
    setObjectName(u"Form1"_s);
    setFixedSize(557, 213);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    ui->Label4->setText(u"硬件升级时，请切断显示屏电源，以防升级过程中烧坏显示屏。/Hardware upgrades,please cut off "
                        "the display Screen powerto prevent the upgrade process Screen burn."_s);
    QPalette red = ui->Label4->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    ui->Label4->setPalette(red);
    QFont font(u"宋体"_s);
    font.setPixelSize(16);
    ui->Label4->setFont(font);

    m_panel0 = new QLabel(u"硬件升级程序"_s, ui->StatusBar1);
    m_panel0->setObjectName(u"Panel0"_s);
    m_panel0->setFixedWidth(450);
    m_panel1 = new QLabel(u"Version：V1.0.1"_s, ui->StatusBar1);
    m_panel1->setObjectName(u"Panel1"_s);
    ui->StatusBar1->addWidget(m_panel0);
    ui->StatusBar1->addWidget(m_panel1, 1);

    connect(ui->ButUpdate, &QPushButton::clicked, this, &TForm1::ButUpdateClick);
    connect(ui->ButExit, &QPushButton::clicked, this, &TForm1::ButExitClick);
}

// Defined here, where Ui::TForm1 is a complete type, as the unique_ptr has to delete it.
TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event at each show, and FormShow appends without clearing, so a second run
    // would double the lists.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    for (int i = 1; i <= 8; ++i)
        ui->CombComm->addItem(u"COM"_s + QString::number(i));
    ui->CombComm->setCurrentIndex(0);
    for (int i = 1; i <= 99; ++i)
        ui->CombAddress->addItem(QString::number(i));
    ui->CombAddress->setCurrentIndex(0);
    // The order must match BaudOfIndex of the link, since just the position is passed on; position
    // 3 preselects 57600.
    for (const char16_t *baud : {u"9600", u"19200", u"38400", u"57600", u"115200"})
        ui->CombIport->addItem(QString::fromUtf16(baud));
    ui->CombIport->setCurrentIndex(3);
}

void TForm1::ButUpdateClick()
{
    m_upgrade.ButUpdateClick(ui->CombComm->currentIndex() + 1, ui->CombIport->currentIndex(),
                             ui->CombAddress->currentIndex() + 1);
}

void TForm1::ButExitClick()
{
    close();
}

QString TForm1::statusText() const
{
    return m_panel0->text();
}

void TForm1::setStatus(const QString &text)
{
    m_panel0->setText(text);
}

// One override serves both host interfaces. The sum is cut at the maximum, as QProgressBar ignores
// values outside its range: 95 plus 10 steps of 100 gives 100.
void TForm1::advanceProgress(int steps)
{
    QProgressBar *bar = ui->ProgressBar1;
    bar->setValue(qMin(bar->maximum(), bar->value() + steps));
}

void TForm1::message(const QString &text, const QString &caption)
{
    Prompts::message(this, text, caption.isEmpty() ? windowTitle() : caption, PromptIcon::Information,
                     PromptButtons::Ok);
}

void TForm1::lockControls(bool locked)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->CombComm), static_cast<QWidget *>(ui->CombIport),
                       static_cast<QWidget *>(ui->CombAddress), static_cast<QWidget *>(ui->ButUpdate),
                       static_cast<QWidget *>(ui->ButExit), static_cast<QWidget *>(ui->Label1),
                       static_cast<QWidget *>(ui->Label2), static_cast<QWidget *>(ui->Label3)})
        w->setEnabled(!locked);
}

void TForm1::setProgressRange(int maximum)
{
    ui->ProgressBar1->setRange(0, qMax(0, maximum));
}

void TForm1::setProgress(int position)
{
    QProgressBar *bar = ui->ProgressBar1;
    bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
}
