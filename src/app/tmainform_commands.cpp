// The main menu's commands on the controller of the selected screen: each takes its screen from
// the tree selection, runs one request on that screen's link and closes the link again.

#include "app/mainlinkshell.h"
#include "app/startup.h"
#include "app/tmainform.h"
#include "link/twriteandsendform.h"
#include "platform/prompts.h"
#include "tools/tadjustbrightform.h"
#include "tools/tadjustdatetimeform.h"
#include "tools/tform_mac.h"
#include "tools/tlockscrform.h"
#include "tools/topenandclosescrform.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers count from 1; the commands below treat zero or less as no selection.
int selectedScreen()
{
    return MainLinkShell::instance().selectedScreen();
}

} // namespace

// The request runs at once, between opening the link and releasing it, so it may rely on
// WriteAndSendForm being there and the link being ready. Without an open project or when the link
// can't be prepared, neither the request nor the release runs.
void TMainForm::runScreenCommand(int screen, const std::function<void()> &request)
{
    if (!openProject().ProjectIni || !WriteAndSendForm)
        return;
    if (!WriteAndSendForm->PrepareScreenLink(screen, this))
        return;
    request();
    WriteAndSendForm->ReleaseScreenLink(screen);
}

bool TMainForm::requireSelectedScreen()
{
    if (selectedScreen() > 0)
        return true;
    Prompts::message(this, u"请选择屏体！"_s, QString::fromUtf16(Startup::ApplicationTitle), PromptIcon::None);
    return false;
}

// With no screen selected this returns silently, unlike the query commands, which go through
// requireSelectedScreen and tell the user.
void TMainForm::NCloseScrClick()
{
    setStatusText(2, QString());
    const int s = selectedScreen();
    if (s <= 0)
        return;
    runScreenCommand(s, [s] { WriteAndSendForm->ScreenOff(s); });
}

void TMainForm::NAskTypeClick()
{
    setStatusText(2, QString());
    if (!requireSelectedScreen())
        return;
    const int s = selectedScreen();
    // The number is captured by value, so the request and the link it runs on concern the same
    // screen.
    runScreenCommand(s, [s] { WriteAndSendForm->ReadCardModel(s); });
}

void TMainForm::NReadCardInfoClick()
{
    if (!requireSelectedScreen())
        return;
    const int s = selectedScreen();
    runScreenCommand(s, [s] { WriteAndSendForm->ReadCardInfo(s); });
}

// Goes past runScreenCommand on purpose of its effect: that would release the link again, while
// here the port is left open until a separate close. A port already open is left alone.
void TMainForm::NOpenCommClick()
{
    const int s = selectedScreen();
    if (s > 0 && WriteAndSendForm && !WriteAndSendForm->CommOpen())
        WriteAndSendForm->OpenCommPort(s);
}

// Acts only on an open port, so a repeated click does nothing.
void TMainForm::NCloseCommClick()
{
    const int s = selectedScreen();
    if (s > 0 && WriteAndSendForm && WriteAndSendForm->CommOpen())
        WriteAndSendForm->CloseCommPort(s);
}

// The controller tool dialogs, each modal over the main window.

void TMainForm::NAdjustBrightClick()
{
    // Clears panel 2 first, so that text from an earlier command doesn't stand beside the dialog.
    setStatusText(2, QString());
    if (AdjustBrightForm)
        AdjustBrightForm->exec();
}

void TMainForm::NAdjustTimeClick()
{
    setStatusText(2, QString());
    if (AdjustDateTimeForm)
        AdjustDateTimeForm->exec();
}

void TMainForm::NOpenScrClick()
{
    if (OpenAndCloseScrForm)
        OpenAndCloseScrForm->exec();
}

void TMainForm::NOpenCloseScrClick()
{
    NOpenScrClick();
}

void TMainForm::NLockScrClick()
{
    if (LockScrForm)
        LockScrForm->exec();
}

void TMainForm::UpdateMacClick()
{
    if (Form_Mac)
        Form_Mac->exec();
}

void TMainForm::MAC1Click()
{
    UpdateMacClick();
}
