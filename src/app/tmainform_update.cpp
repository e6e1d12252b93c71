// The main window's help-menu commands: the help file, the product page, the firmware upgrade
// program, the online update check with its watchdog, and the clock setting of all screens.

#include "shell/onlineupdate.h"
#include "app/startup.h"
#include "app/tmainform.h"
#include "link/twriteandsendform.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/launcher.h"
#include "platform/linktiming.h"
#include "platform/prompts.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "ui_tmainform.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

QString applicationTitle()
{
    return QString::fromUtf16(Startup::ApplicationTitle);
}

// The four windows that a long command locks.
void enableMainWindows(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(MainForm), static_cast<QWidget *>(ProForm),
                       static_cast<QWidget *>(TreeVForm), static_cast<QWidget *>(ShowForm)}) {
        // A window that does not exist is skipped.
        if (w)
            w->setEnabled(enabled);
    }
}

// What the check shows and asks, through the main window.
class UpdateHost : public OnlineUpdate::Host {
public:
    // Keeps only a reference, so the form must outlive it; Button1Click makes one on the stack for
    // a single check.
    explicit UpdateHost(TMainForm &form) : m_form(form) {}
    void message(const QString &text) override { Prompts::message(&m_form, text, applicationTitle(), PromptIcon::None); }
    bool question(const QString &text) override
    {
        // Every answer other than Yes counts as no.
        return Prompts::message(&m_form, text, m_form.windowTitle(), PromptIcon::Question, PromptButtons::YesNo) ==
               PromptAnswer::Yes;
    }
    QString chooseFolder(const QString &caption, const QString &start) override
    {
        return Prompts::directory(&m_form, caption, start);
    }
    void setPanel2(const QString &text) override { m_form.setStatusText(2, text); }

private:
    TMainForm &m_form;
};

} // namespace

void TMainForm::NHelpClick()
{
    // The help file lies outside the program; a failure to open it is not reported.
    Launcher::instance().open(AppDirs::current().programFile(u"help.chm"_s));
}

void TMainForm::N6Click()
{
    // Read afresh at each click, so a changed setting takes effect without a restart; an empty
    // address does nothing.
    const QString page =
        OnlineUpdate::Settings::read(AppDirs::current().writableFile(u"Configuration Files/Config.ini"_s)).webPage;
    if (!page.isEmpty())
        Launcher::instance().open(page);
}

void TMainForm::N7Click()
{
    // The UDP side is shut down before the other program starts, as NSetCardInfoClick does for the
    // card configuration program.
    if (WriteAndSendForm)
        WriteAndSendForm->deactivateUdp();
    Launcher::instance().start(QDir(AppDirs::current().program()).filePath(u"Update/update"_s));
}

// Runs the check of Button1Click with the toolbars and menus switched off around it, then brings
// the windows back to the front.
void TMainForm::N8Click()
{
    const QList<QToolBar *> bars{ui->ToolBar2, ui->ToolBar3, ui->ToolBar4};
    const QList<QMenu *> menus{ui->MenFile, ui->MenEdit,    ui->MenView,     ui->MenSend,  ui->MenControl,
                               ui->MenSetting, ui->MenLanguage, ui->MenHelp, ui->MenManage};
    // A menu is switched through its menuAction, the entry that opens it. Unlocking turns
    // everything on and does not recall what was off before.
    auto lock = [&](bool enabled) {
        for (QToolBar *bar : bars) {
            for (QAction *a : bar->actions())
                a->setEnabled(enabled);
        }
        for (QMenu *m : menus)
            m->menuAction()->setEnabled(enabled);
    };
    lock(false);
    if (ShowForm) {
        // Changing a window flag hides a visible window in Qt, which is why each such change after
        // the check is followed by show().
        ShowForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        ShowForm->setEnabled(false);
    }
    Button1Click();
    lock(true);
    // Shown again only when its view entry is checked, so a window the user turned off stays away.
    // ShowForm has no such condition.
    if (ProForm && ui->NProForm->isChecked()) {
        ProForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        ProForm->show();
    }
    if (TreeVForm && ui->NActForm->isChecked()) {
        TreeVForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        TreeVForm->show();
    }
    if (ShowForm) {
        ShowForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        ShowForm->setEnabled(true);
        ShowForm->show();
    }
}

// Runs one update check from start to end. Timer3 watches over it: Timer3Timer can fire only while
// run() is handling events.
void TMainForm::Button1Click()
{
    Timer3->start();
    enableMainWindows(false);
    // Declared before the check that refers to it, so it is destroyed after it.
    UpdateHost host(*this);
    OnlineUpdate check(
        OnlineUpdate::Settings::read(AppDirs::current().writableFile(u"Configuration Files/Config.ini"_s)),
        OnlineUpdate::Paths::standard(), host);
    // The folder goes in and comes back out, so the next check begins with the one used last.
    check.SetupFolder = SetupFolder;
    const OnlineUpdate::Ending ending = check.run();
    SetupFolder = check.SetupFolder;
    UpdateDownloaded = check.UpdateDownloaded;
    Timer3->stop();
    enableMainWindows(true);
    // UpdateDownloaded was just overwritten by this check, so a download from an earlier one does
    // not start the setup.
    if (ending == OnlineUpdate::Ending::F && UpdateDownloaded) {
        Launcher::instance().open(check.setupPath());
        close();
    }
}

void TMainForm::Timer3Timer()
{
    // A check still waiting for the user after 120 s: mark it and start a second copy, which
    // meets the single-instance check and ends.
    Timer3->stop();
    // Written before the second copy is started. Opening a project from the toolbar empties the
    // same key again.
    if (languageInUse().PathIni)
        languageInUse().PathIni->writeString(u"PID"_s, u"Succe"_s, u"1"_s);
    Launcher::instance().start(QCoreApplication::applicationFilePath(), {u"/PID=0"_s});
}

// The download of a whole program tree from the server is never started (its window is never
// shown), so the timer and the events of that second FTP client have nothing to do.
void TMainForm::Timer2Timer() {}
void TMainForm::NMFTP1PacketRecvd() {}
void TMainForm::NMFTP1Error() {}
void TMainForm::NMFTP1Failure() {}
void TMainForm::NMFTP1ListItem() {}

void TMainForm::ToolBar2StartDock()
{
    // Adds Tab to the policy and keeps what was there: a bar that took focus by click still does.
    // Doing it again changes nothing.
    ui->ToolBar2->setFocusPolicy(Qt::FocusPolicy(ui->ToolBar2->focusPolicy() | Qt::TabFocus));
}

void TMainForm::ToolBar2StartDrag()
{
    ui->ToolBar2->setFocusPolicy(Qt::FocusPolicy(ui->ToolBar2->focusPolicy() | Qt::TabFocus));
}

// Sets the clock of each screen in turn. A port that will not open or a missing address ends the
// loop, while a failed clock setting is noted and the next screen follows. With three screens, if
// setting 1 fails and 2 has no IP, the list reads "1,2," and 3 is neither tried nor named.
void TMainForm::N5Click()
{
    setStatusText(2, QString());
    if (!openProject().ProjectIni || !WriteAndSendForm)
        return;
    const int n = ProjectFile::screenCount(*openProject().ProjectIni);
    enableMainWindows(false);
    QString failed;
    for (int s = 1; s <= n; ++s) {
        const QString section = u"Scr"_s + QString::number(s);
        if (openProject().ProjectIni->readInteger(section, u"Communicate"_s, 0) == 0) {
            // Communicate 0 means the serial port here. OpenCommPort's success is read from
            // CommOpen afterwards.
            if (!WriteAndSendForm->CommOpen())
                WriteAndSendForm->OpenCommPort(s);
            if (!WriteAndSendForm->CommOpen()) {
                failed += QString::number(s) + u',';
                break;
            }
        } else if (openProject().ProjectIni->readString(section, u"IP"_s, {}).isEmpty() ||
                   openProject().ProjectIni->readString(section, u"Port"_s, {}).isEmpty()) {
            failed += QString::number(s) + u',';
            Prompts::message(this, languageTexts().Prompt_IP_Port_Format_Error, windowTitle(), PromptIcon::Information);
            break;
        }
        // Taken anew for each screen: every round lasts at least the wait below, so one reading
        // for all would set later screens slow.
        const QDateTime now = QDateTime::currentDateTime();
        // The parameters are saved only when the time was accepted; either failure puts the screen
        // on the list.
        const bool ok = WriteAndSendForm->SetCardTime(s, now.time(), now.date()) && WriteAndSendForm->SaveDisplayParams(s);
        if (ok) {
            setStatusText(2, languageTexts().Send_AdjustDateTime_Succeed);
        } else {
            failed += QString::number(s) + u',';
            setStatusText(2, languageTexts().Send_AdjustDateTime_Fail);
        }
        // Closed after each screen, so that the next one opens the port under its own number.
        if (WriteAndSendForm->CommOpen())
            WriteAndSendForm->CloseCommPort(s);
        EnableForms();
        QEventLoop *wake = nullptr;
        LinkTiming::instance().wait(1000, [] { return false; }, wake);
    }
    // Needed besides the call in the loop, because both breaks leave before reaching that one and
    // a project without screens never enters the loop.
    EnableForms();
    if (!failed.isEmpty())
        Prompts::message(this, failed + u"号屏幕校时失败！"_s, windowTitle(), PromptIcon::Information);
}
