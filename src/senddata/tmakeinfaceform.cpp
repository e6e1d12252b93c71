#include "senddata/tmakeinfaceform.h"
#include "ui_tmakeinfaceform.h"

#include "model/openproject.h"
#include "senddata/sendstate.h"
#include "platform/handlerguard.h"
#include "screen/tproform.h"
#include "senddata/makedatapass.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

TMakeInfaceForm *MakeInfaceForm = nullptr;

TMakeInfaceForm::TMakeInfaceForm(QWidget *parent)
    : QDialog(parent), Timer1(new QTimer(this)), ui(std::make_unique<Ui::TMakeInfaceForm>())
{
    ui->setupUi(this);
    setObjectName(u"MakeInfaceForm"_s);
    Label1 = ui->Label1;
    ProgressBar1 = ui->ProgressBar1;
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Above the screen, tree and property windows, which stay on top themselves.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer1->setObjectName(u"Timer1"_s);
    // The pass starts as soon as the window is on the screen (it paints only what the pass
    // repaints itself); a window system that never shows it delays the pass by half a second.
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (isVisible() && windowHandle() && !windowHandle()->isExposed() && ++m_exposeWaits < 50) {
            Timer1->start(10);
            return;
        }
        Timer1Timer();
    });
}

TMakeInfaceForm::~TMakeInfaceForm() = default;

void TMakeInfaceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TMakeInfaceForm::FormShow()
{
    Label1->setText(u"正在整理数据......."_s + QString(11, u' '));
    if (ProForm)
        ProForm->setVisible(true);
    sendState().MakingSendData = true;
    m_result = PassResult::Pending;
    m_exposeWaits = 0;
    Timer1->start(0);
}

bool TMakeInfaceForm::Timer1Timer()
{
    Timer1->stop();
    m_result = PassResult::Pending;
    if (!openProject().ProjectIni) {
        m_result = PassResult::Failed;
        close();
        return false;
    }
    IniFile &project = *openProject().ProjectIni;
    const QString folder = openProject().projectFolder();
    MakeDataPass pass;
    pass.renderers = MakeDataPass::standardRenderers(project, folder);
    pass.progress = [this](int position, int maximum) {
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(std::min(position, maximum));
        // The pass runs without pumping events: paint the bar where it stands.
        if (isVisible()) {
            Label1->repaint();
            ProgressBar1->repaint();
        }
        if (onProgress)
            onProgress(position, maximum);
    };
    const bool done = guarded(this, [&] { pass.run(project, folder, ProgressBar1->value(), ProgressBar1->maximum()); });
    if (done) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        Label1->setText(u"整理完成！ "_s);
        m_result = PassResult::Done;
    } else {
        // The error box has said why; the send that asked for the pass stops.
        m_result = PassResult::Failed;
    }
    sendState().MakingSendData = false;
    close();
    return done;
}

void TMakeInfaceForm::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    QDialog::closeEvent(event);
}

void TMakeInfaceForm::FormCloseQuery()
{
    Timer1->stop();
    if (m_result == PassResult::Pending)
        m_result = PassResult::Cancelled;
    sendState().MakingSendData = false;
}
