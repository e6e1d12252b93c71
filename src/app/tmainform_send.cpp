// The main window's sends: the data-making window, the current screen (menu, toolbar, F6), the
// screens of a group, and unlocking the editing windows afterwards.

#include "app/mainlinkshell.h"
#include "app/startup.h"
#include "app/statuspacer.h"
#include "app/tmainform.h"
#include "areas/text/tframetitle.h"
#include "link/sendtoallstate.h"
#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/linktiming.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/windowlock.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "senddata/programsender.h"
#include "senddata/screensender.h"
#include "senddata/sendhost.h"
#include "senddata/sendstate.h"
#include "senddata/tmakeinfaceform.h"
#include "shell/shellsettings.h"
#include "shell/shortcutkeys.h"
#include "ui_tmainform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTreeWidget>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

QString applicationTitle()
{
    // No length is given, so the text is read up to its terminating zero.
    return QString::fromUtf16(Startup::ApplicationTitle);
}

// Answers the questions the send code puts to the rest of the program. It holds no state of its
// own. The answers that depend on the main window test MainForm first and fall back to an empty
// text, false or no action.
class MainSendHost : public SendHost {
public:
    // Borrowed from the open project and null while none is open. LoadProject replaces the object,
    // so the pointer must not be kept across a load.
    IniFile *projectIni() override { return openProject().ProjectIni.get(); }
    QString projectFolder() const override { return openProject().projectFolder(); }
    QString languageName() const override
    {
        return MainForm && languageInUse().PathIni ? Language::current(*languageInUse().PathIni) : u"Chinese"_s;
    }
    QString programFolder() const override { return AppDirs::current().program() + u'/'; }
    void setStatusText(int panel, const QString &text) override
    {
        MainLinkShell::instance().setStatusText(panel, text);
    }
    QString languageText(const QString &key, const QString &builtin) const override
    {
        return MainLinkShell::instance().languageText(key, builtin);
    }
    void storageFull(const QString &text) override
    {
        // Texts the pacing still holds back are put out first, so the status bar is up to date
        // while the box stands open.
        StatusPacer::main().flush();
        Prompts::message(MainForm, text, applicationTitle(), PromptIcon::None);
    }
    void information(const QString &text) override
    {
        StatusPacer::main().flush();
        Prompts::message(MainForm, text, languageInUse().Caption, PromptIcon::Information);
    }
    void errorBox(const QString &text) override
    {
        StatusPacer::main().flush();
        Prompts::message(MainForm, text, applicationTitle(), PromptIcon::Error);
    }
    void layoutMessage(const QString &text) override
    {
        StatusPacer::main().flush();
        Prompts::message(MainForm, text, applicationTitle(), PromptIcon::None);
    }
    QString layerLine(int row) const override
    {
        // Rows count from 1, the list from 0: row 1 reads entry 0, and with three lines rows 0 and
        // 4 both give an empty text.
        return MainForm && row >= 1 && row <= openProject().ListBoxScr.size() ? openProject().ListBoxScr.at(row - 1)
                                                                              : QString();
    }
    bool usbExporting() const override { return MainForm && sendState().UsbExporting; }
    void lockForms() override
    {
        // The same four windows that TMainForm::EnableForms unlocks; a window added to one list
        // belongs in the other too.
        for (QWidget *w : {static_cast<QWidget *>(MainForm), static_cast<QWidget *>(ProForm),
                           static_cast<QWidget *>(TreeVForm), static_cast<QWidget *>(ShowForm)})
            WindowLock::lock(w);
    }
    void paintForms() override
    {
        // Delivers only the waiting layout and repaint events, so the windows are redrawn without
        // handling clicks or keys in the middle of a send. Layout goes first because it can ask
        // for further repaints.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    void EnableForms() override
    {
        if (MainForm)
            MainForm->EnableForms();
    }
    int selectedScreen() const override { return MainLinkShell::instance().selectedScreen(); }
    bool checkScreenLayout(int s) override { return MainForm && MainForm->CheckScreenLayout(s); }
    bool makeSendData() override { return MainForm && MainForm->MakeSendData(); }
    void setKeysEnabled(bool enabled) override
    {
        if (MainForm)
            ShortcutKeys::KeysEnabled = enabled;
    }
    QString &groupSendList() override
    {
        // The caller gets a reference it may write through, so even without a main window there
        // has to be an object that outlives the call.
        static QString none;
        return MainForm ? sendToAllState().GroupSendList : none;
    }
    void pause(unsigned ms) override
    {
        QEventLoop *wake = nullptr;
        // The condition is constantly false, so it never cuts the pause short.
        LinkTiming::instance().wait(
            ms, [] { return false; }, wake);
    }
};

} // namespace

SendHost &TMainForm::sendHost()
{
    // Made at the first call and kept until the program ends, so the pointer and the reference
    // that screenSender() hands out stay valid.
    static MainSendHost host;
    return host;
}

// Ends the locked state of a send: unlocks the windows, puts the edit menu back off and shuts the
// UDP side down. N5Click uses it too.
void TMainForm::EnableForms()
{
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(ProForm), static_cast<QWidget *>(TreeVForm),
                       static_cast<QWidget *>(ShowForm)})
        WindowLock::unlock(w);
    // Enabling the window enables its menus; the edit menu stays off as designed.
    ui->N11->menuAction()->setEnabled(false);
    if (WriteAndSendForm)
        WriteAndSendForm->deactivateUdp();
}

// Makes the sender at the first send and keeps it. WriteAndSendForm is used without a test here,
// so callers check it beforehand.
ScreenSender &TMainForm::screenSender()
{
    if (!m_screenSender) {
        WriteAndSendForm->setSendHost(&sendHost());
        m_screenSender = std::make_unique<ScreenSender>(*WriteAndSendForm->sender(), sendHost());
    }
    return *m_screenSender;
}

bool TMainForm::sending() const
{
    // Before the first send there is no sender, which counts as not sending; asking does not
    // create one.
    return m_screenSender && m_screenSender->running();
}

// Has the title frame store a title it still holds. It runs before LoadProject replaces the
// project file and before MakeSendData starts its pass.
void TMainForm::saveHeldEdits()
{
    // A title frame never made holds no title.
    if (TFrameTitle *title = ProForm ? ProForm->FrameTitle1.existing() : nullptr)
        title->saveHeldTitle();
}

// True only when the pass ended as Done; no selected node or no data-making window gives false.
bool TMainForm::MakeSendData()
{
    saveHeldEdits();
    const QTreeWidget *tree = TreeVForm ? TreeVForm->TreeView1 : nullptr;
    if (!tree || !tree->currentItem()) {
        Prompts::message(this, u"请选择要整理的节目！"_s, applicationTitle(), PromptIcon::None);
        return false;
    }
    if (!MakeInfaceForm)
        return false;
    // Without an owner, as the modal boxes: a window owned by the main window stays below the
    // windows that stay on top, however high its own layer.
    MakeInfaceForm->winId();
    // The winId() call above creates the native window. Without it a window never shown has no
    // handle, and its owner could not be cleared.
    if (MakeInfaceForm->windowHandle())
        MakeInfaceForm->windowHandle()->setTransientParent(nullptr);
    MakeInfaceForm->ProgressBar1->setMaximum(20);
    MakeInfaceForm->ProgressBar1->setValue(0);
    MakeInfaceForm->runShown();
    return MakeInfaceForm->result() == TMakeInfaceForm::PassResult::Done;
}

void TMainForm::NMakeDataClick()
{
    MakeSendData();
}

namespace {

// The status bar follows a send at most once a display frame, and shows its last texts at the end.
struct PacedStatus {
    // Tied to the scope, so pacing also ends when the send leaves by an exception.
    PacedStatus() { StatusPacer::main().setPacing(true); }
    ~PacedStatus() { StatusPacer::main().setPacing(false); }
};

} // namespace

void TMainForm::NSendScrDataClick()
{
    // A send handles events while it waits, so a second click can arrive here before the first has
    // returned.
    if (!WriteAndSendForm || sending())
        return;
    const PacedStatus paced;
    screenSender().SendSelectedScreen();
}

void TMainForm::NSendAllDataClick()
{
    if (!WriteAndSendForm || sending())
        return;
    const PacedStatus paced;
    screenSender().SendListedScreens();
}

void TMainForm::ToolBSendScrDataClick()
{
    // A send already running (this is reached from inside its waits) is left alone.
    if (!WriteAndSendForm || sending())
        return;
    ShortcutKeys::KeysEnabled = false;
    // Called for its effect: on the first click it gives WriteAndSendForm its host before the
    // sender is touched below.
    screenSender();
    WriteAndSendForm->sender()->ToolbarSend = true;
    // Repeats the tests above and passes them, since setting the flag has not started a send.
    NSendScrDataClick();
    ShortcutKeys::KeysEnabled = true;
}
