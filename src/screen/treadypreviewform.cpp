/*
 * Runs a modal progress window whose preparation waits until the window has been shown. Showing it
 * arms Timer1 with a scaled delay; the first tick stops the timer and hands the window to
 * PreviewControl::prepare, which can advance the bar through step(). Both done() and closeEvent()
 * stop the timer, so closing early cancels a pending preparation.
 */
#include "screen/treadypreviewform.h"
#include "ui_treadypreviewform.h"

#include "platform/handlerguard.h"
#include "platform/linktiming.h"
#include "screen/previewcontrol.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TReadyPreviewForm> ReadyPreviewForm;

TReadyPreviewForm::TReadyPreviewForm(QWidget *parent)
    : QDialog(parent), Timer1(new QTimer(this)), ui(std::make_unique<Ui::TReadyPreviewForm>())
{
    ui->setupUi(this);
    setObjectName(u"ReadyPreviewForm"_s);
    setFixedSize(349, 111);
    ProgressBar1 = ui->ProgressBar1;
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded(this, [this] { Timer1Timer(); }); });
    // FormCreate: in the middle of the display.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TReadyPreviewForm::~TReadyPreviewForm() = default;

void TReadyPreviewForm::step(int count)
{
    // Capped because QProgressBar ignores a value above its maximum: at 98 of 100, step(5) gives
    // 100.
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + count));
}

void TReadyPreviewForm::Timer1Timer()
{
    // The timer repeats, so it stops before the preparation; otherwise a later tick would start it
    // again.
    Timer1->stop();
    PreviewControl::prepare(*this);
}

void TReadyPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Timer1->setInterval(LinkTiming::instance().scaled(1000));
    Timer1->start();
}

void TReadyPreviewForm::done(int result)
{
    Timer1->stop();
    QDialog::done(result);
}

void TReadyPreviewForm::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    QDialog::closeEvent(event);
}
