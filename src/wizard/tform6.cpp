#include "wizard/tform6.h"
#include "ui_tform6.h"

#include "wizard/tmythread.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm6> Form6;

TForm6::TForm6(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    setObjectName(u"Form6"_s);
    // A dialog border with the system menu only: the title and the close box, no minimise or
    // maximise (the hints are taken as given only with CustomizeWindowHint).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

TForm6::~TForm6()
{
    stopThread();
}

QWidget *TForm6::Panel1() const
{
    return ui->Panel1;
}

QLabel *TForm6::Image1() const
{
    return ui->Image1;
}

QLabel *TForm6::Image2() const
{
    return ui->Image2;
}

QLabel *TForm6::Image3() const
{
    return ui->Image3;
}

void TForm6::setScreenSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void TForm6::setThread(TMyThread *thread)
{
    if (m_thread)
        disconnect(m_thread, nullptr, this, nullptr);
    m_thread = thread;
    const quint64 turn = ++m_threadTurn;
    if (thread)
        connect(
            thread, &TMyThread::frameReady, this,
            [this, turn] {
                if (turn == m_threadTurn)
                    takeFrame();
            },
            Qt::QueuedConnection);
}

void TForm6::takeFrame()
{
    if (m_thread)
        ui->Image1->setPixmap(QPixmap::fromImage(m_thread->takeFrame()));
}

void TForm6::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm6::FormShow()
{
    // The screen's size: each frame shows unscaled at its area's place.
    ui->Panel1->resize(m_width, m_height);
    ui->Image1->resize(m_width, m_height);
    setFixedSize(m_width, m_height);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(m_width / 2, m_height / 2));
}

void TForm6::stopThread()
{
    if (!m_thread)
        return;
    m_thread->requestStop();
    m_thread->wait();
}

void TForm6::done(int result)
{
    // The window never outlives the drawing of its thread.
    stopThread();
    QDialog::done(result);
}
