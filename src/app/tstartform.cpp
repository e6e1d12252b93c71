#include "app/tstartform.h"

#include "app/tmainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

TStartForm *StartForm = nullptr;

TStartForm::TStartForm(QWidget *parent) : QWidget(parent), Timer1(new QTimer(this))
{
    setObjectName(u"StartForm"_s);
    setWindowTitle(u"QUORVALINE 3.1"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(115, 206);
    if (QScreen *screen = QApplication::primaryScreen()) {
        const QRect all = screen->virtualGeometry();
        move(all.left() + (all.width() - width()) / 2, all.top() + (all.height() - height()) / 2);
    }
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TStartForm::Timer1Timer);
    Timer1->start();
}

void TStartForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Timer1->start();
}

void TStartForm::Timer1Timer()
{
    // The timer runs from creation; the hand-over waits until this window has been shown.
    if (!isVisible())
        return;
    hide();
    Timer1->stop();
    if (MainForm)
        MainForm->show();
}

void TStartForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    Timer1->stop();
    // The start window is the program's main window: closing it ends the program.
    QCoreApplication::quit();
}
