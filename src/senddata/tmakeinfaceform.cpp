#include "senddata/tmakeinfaceform.h"
#include "ui_tmakeinfaceform.h"

#include "model/openproject.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "screen/tproform.h"
#include "senddata/makedatapass.h"
#include "senddata/sendstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TMakeInfaceForm> MakeInfaceForm;

namespace {

// Holds back the user's input to the program's windows while the pass window is up, as a modal
// window would, without taking the focus from them: clicks, keys, shortcuts and the window
// manager's close. Windows made later (an error box of the pass) take input as usual.
class OtherWindowsHeld : public QObject {
public:
    explicit OtherWindowsHeld(QWidget *open) : m_open(open)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != open)
                m_held.append(w);
        qApp->installEventFilter(this);
    }
    ~OtherWindowsHeld() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            break;
        case QEvent::Close:
            // The window manager's close; the program closing a window goes through.
            if (!event->spontaneous())
                return false;
            break;
        default:
            return false;
        }
        if (!held(watched))
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_open)
            m_open->close();
        return true;
    }

private:
    // Whether `o` is one of the held windows, a widget in one, or an action or shortcut of one.
    bool held(const QObject *o) const
    {
        if (o->isWindowType()) {
            for (const QPointer<QWidget> &w : m_held)
                if (w && w->windowHandle() == o)
                    return true;
            return false;
        }
        while (o && !o->isWidgetType())
            o = o->parent();
        if (!o)
            return false;
        const QWidget *window = static_cast<const QWidget *>(o)->window();
        for (const QPointer<QWidget> &w : m_held)
            if (w == window)
                return true;
        return false;
    }

    QPointer<QWidget> m_open;
    QList<QPointer<QWidget>> m_held;
};

} // namespace

TMakeInfaceForm::TMakeInfaceForm(QWidget *parent)
    : QDialog(parent), Timer1(new QTimer(this)), ui(std::make_unique<Ui::TMakeInfaceForm>())
{
    ui->setupUi(this);
    setObjectName(u"MakeInfaceForm"_s);
    // Half the cores, at most four: Qt takes one font lock of the whole program for every string
    // drawn, so further workers mostly wait on each other, and the GUI thread keeps cores free.
    workerThreads = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    Label1 = ui->Label1;
    ProgressBar1 = ui->ProgressBar1;
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Above the screen, tree and property windows, which stay on top themselves.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Shown without taking the focus (see runShown()); set before the window system's window is
    // made, which takes it then.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer1->setObjectName(u"Timer1"_s);
    // The pass starts as soon as the window is shown, without waiting for the window system to
    // put it on the screen: it paints when the pass next lets the event loop turn.
    Timer1->setSingleShot(true);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TMakeInfaceForm::~TMakeInfaceForm() = default;

void TMakeInfaceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TMakeInfaceForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (m_shown)
        m_shown->quit();
}

void TMakeInfaceForm::runShown()
{
    // Opened from a modal window (the sends to many cards), which holds back every window but its
    // own: modal itself, above that one.
    if (QApplication::activeModalWidget()) {
        exec();
        return;
    }
    const OtherWindowsHeld held(this);
    QEventLoop loop;
    m_shown = &loop;
    show();
    if (isVisible())
        loop.exec();
    m_shown = nullptr;
}

void TMakeInfaceForm::FormShow()
{
    Label1->setText(u"正在整理数据......."_s + QString(11, u' '));
    if (ProForm)
        ProForm->setVisible(true);
    sendState().MakingSendData = true;
    m_result = PassResult::Pending;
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
    // The workers read the project as it is now, from memory: nothing changes it under them.
    const std::unique_ptr<IniFile> project = openProject().ProjectIni->snapshot();
    const QString folder = openProject().projectFolder();
    sendState().MakingSendData = true;
    m_position = ProgressBar1->value();
    m_maximum = ProgressBar1->maximum();
    MakeDataPass pass;
    pass.renderers = MakeDataPass::standardRenderers(*project, folder);
    const bool fewAreas = MakeDataPass::framedAreaCount(*project) <= MakeDataPass::MostAreasMadeHere;
    pass.workers = fewAreas ? 0 : std::max(0, workerThreads);
    QElapsedTimer shown;
    shown.start();
    pass.progress = [this, &shown, &pass](int position, int maximum) {
        m_position = position;
        m_maximum = maximum;
        if (onProgress)
            onProgress(position, maximum);
        // The bar where the pass stands, once a frame (a bar repaints at once when it moves). A
        // pass on this thread lets the event loop turn then, so this window and the ones behind
        // it repaint (input to those stays blocked by this window).
        if (shown.elapsed() < progressIntervalMs)
            return;
        showProgress();
        if (pass.workers == 0)
            QCoreApplication::processEvents();
        shown.restart();
    };
    // A window shown for the pass that is closed meanwhile (its close box, Esc) stops it.
    const bool shownForPass = isVisible();
    pass.keepGoing = [this, shownForPass] { return m_result == PassResult::Pending && (!shownForPass || isVisible()); };
    bool completed = false;
    const bool done = guarded(this, [&] { completed = pass.run(*project, folder, m_position, m_maximum); });
    showProgress();
    if (done && completed) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        Label1->setText(u"整理完成！ "_s);
        m_result = PassResult::Done;
    } else if (done) {
        // Stopped by closing the window: the send that asked for the pass stops.
        m_result = PassResult::Cancelled;
    } else {
        // The error box has said why; the send that asked for the pass stops.
        m_result = PassResult::Failed;
    }
    sendState().MakingSendData = false;
    close();
    return m_result == PassResult::Done;
}

void TMakeInfaceForm::showProgress()
{
    ProgressBar1->setMaximum(m_maximum);
    ProgressBar1->setValue(std::min(m_position, m_maximum));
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
