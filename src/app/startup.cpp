#include "app/startup.h"

#include "app/mainlinkshell.h"
#include "app/tcallmeform.h"
#include "app/teditionform.h"
#include "app/tform1.h"
#include "app/tform3.h"
#include "app/tform4.h"
#include "app/tform_systemset.h"
#include "app/tmainform.h"
#include "app/tsendtime.h"
#include "app/tstartform.h"
#include "areas/text/ttableform.h"
#include "areas/text/ttabletitleform.h"
#include "areas/text/ttextpaperform.h"
#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/prompts.h"
#include "screen/tproform.h"
#include "screen/treadypreviewform.h"
#include "screen/tshowform.h"
#include "senddata/tmakeinfaceform.h"
#include "settings/tdetection.h"
#include "settings/tform2.h"
#include "settings/tform_type.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform.h"
#include "tools/tadjustbrightform.h"
#include "tools/tadjustdatetimeform.h"
#include "tools/tcardinfoform.h"
#include "tools/tform_mac.h"
#include "tools/tlockscrform.h"
#include "tools/tmanage.h"
#include "tools/topenandclosescrform.h"
#include "tools/tsendonescrtoallform.h"
#include "tools/tsendtoallcommform.h"
#include "tools/tusb.h"
#include "wizard/tform5.h"
#include "wizard/tform6.h"

#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace Startup {

namespace {

// How to destroy each created window, newest last.
std::vector<std::function<void()>> &destroyers()
{
    static std::vector<std::function<void()>> list;
    return list;
}

template <typename Form> void create(Form *&global)
{
    global = new Form();
    global->hide();
    destroyers().push_back([&global] {
        delete global;
        global = nullptr;
    });
}

} // namespace

void createWindows()
{
    Prompts::keepDialogsOnTop(); // boxes and dialogs above the windows that stay on top
    create(StartForm);
    // The start window's 1 ms hand-over timer runs from creation, but a hidden start window has
    // nothing to hand over: its show starts the timer again, so it waits stopped until then.
    StartForm->Timer1->stop();
    create(MainForm);
    create(Form4);
    create(TableForm);
    create(ShowForm);
    create(TreeVForm);
    // Every row of the program tree is one line beside a 16-pixel picture: told so, the tree
    // measures one row instead of every row of the project each time the selection moves.
    TreeVForm->TreeView1->setUniformRowHeights(true);
    create(ProForm);
    MainForm->ConnectTreeKeys();
    create(TextPaperForm);
    create(ScrSettingForm);
    create(WriteAndSendForm);
    WriteAndSendForm->setShell(&MainLinkShell::instance());
    WriteAndSendForm->setSendHost(&TMainForm::sendHost());
    WriteAndSendForm->setSettings(&ScrSettingForm->linkSettings());
    create(AdjustBrightForm);
    create(OpenAndCloseScrForm);
    create(MakeInfaceForm);
    create(ReadyPreviewForm);
    create(CardInfoForm);
    create(AdjustDateTimeForm);
    create(EditionForm);
    create(CallMeForm);
    create(TableTitleForm);
    create(LockScrForm);
    create(SendOneScrToAllForm);
    create(SendToAllCommForm);
    create(Form1);
    create(Form_Mac);
    create(Manage);
    create(Form_SystemSet);
    create(sendtime);
    create(Form2);
    create(detection);
    create(Scantype);
    create(Form3);
    create(Form5);
    create(Form6);
    create(Form_Type);
    create(USB);
}

void destroyWindows()
{
    auto &list = destroyers();
    while (!list.empty()) {
        list.back()();
        list.pop_back();
    }
}

int windowCount()
{
    return 35;
}

} // namespace Startup
