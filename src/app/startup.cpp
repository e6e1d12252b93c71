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

#include <QFontDatabase>
#include <QImageReader>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Startup {

namespace {

// Two things the windows need that are the same for every thread: the font database (the list of
// the machine's fonts, read through fontconfig) and Qt's image plug-ins (a menu bar's standard
// pictures make Qt ask each of them). Made on a thread of their own while the windows are built:
// a window that needs them sooner waits for the part under way. Fonts themselves are loaded per
// thread, so none is loaded here.
QThread *&warmUp()
{
    static QThread *thread = nullptr;
    return thread;
}

void startWarmUp()
{
    if (warmUp())
        return;
    warmUp() = QThread::create([] {
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
    });
    warmUp()->start();
}

void endWarmUp()
{
    if (QThread *thread = std::exchange(warmUp(), nullptr)) {
        thread->wait();
        delete thread;
    }
}

// How to destroy each window that exists, in the order of createWindows; destroyWindows walks it
// backwards.
std::vector<std::function<void()>> &destroyers()
{
    static std::vector<std::function<void()>> list;
    return list;
}

// How to stop making each window on first use, so that nothing is made while the program ends.
std::vector<std::function<void()>> &makersToClear()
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

// A window nobody sees at start: made and hidden the first time code uses it, connected to the
// windows made at start by `wire`, then given the language in use (when the main window has
// applied one).
template <typename Form>
void createOnFirstUse(LazyWindow<Form> &global, std::type_identity_t<std::function<void(Form *)>> wire = {})
{
    global.setMaker([wire] {
        auto *window = new Form();
        window->hide();
        if (wire)
            wire(window);
        if (MainForm)
            MainForm->followLanguageInNewWindow(window);
        return window;
    });
    makersToClear().push_back([&global] { global.setMaker({}); });
    destroyers().push_back([&global] {
        delete global.existing();
        global = nullptr;
    });
}

} // namespace

void createWindows()
{
    startWarmUp();
    Prompts::keepDialogsOnTop(); // boxes and dialogs above the windows that stay on top
    create(StartForm);
    // The start window's 1 ms hand-over timer runs from creation, but a hidden start window has
    // nothing to hand over: its show starts the timer again, so it waits stopped until then.
    StartForm->Timer1->stop();
    create(MainForm);
    createOnFirstUse(Form4);
    createOnFirstUse(TableForm);
    create(ShowForm);
    create(TreeVForm);
    // Every row of the program tree is one line beside a 16-pixel picture: told so, the tree
    // measures one row instead of every row of the project each time the selection moves.
    TreeVForm->TreeView1->setUniformRowHeights(true);
    create(ProForm);
    MainForm->ConnectTreeKeys();
    createOnFirstUse(TextPaperForm);
    // The link settings the sending window reads are the settings dialog's, from when the
    // dialog is made. Until then the sending window has none: every flag and value it would ask
    // of them is one only the dialog (or a window it opens) sets.
    createOnFirstUse(ScrSettingForm, [](TScrSettingForm *dialog) {
        if (WriteAndSendForm)
            WriteAndSendForm->setSettings(&dialog->linkSettings());
    });
    create(WriteAndSendForm);
    WriteAndSendForm->setShell(&MainLinkShell::instance());
    WriteAndSendForm->setSendHost(&TMainForm::sendHost());
    createOnFirstUse(AdjustBrightForm);
    createOnFirstUse(OpenAndCloseScrForm);
    createOnFirstUse(MakeInfaceForm);
    createOnFirstUse(ReadyPreviewForm);
    createOnFirstUse(CardInfoForm);
    createOnFirstUse(AdjustDateTimeForm);
    createOnFirstUse(EditionForm);
    createOnFirstUse(CallMeForm);
    createOnFirstUse(TableTitleForm);
    createOnFirstUse(LockScrForm);
    createOnFirstUse(SendOneScrToAllForm);
    createOnFirstUse(SendToAllCommForm);
    createOnFirstUse(Form1);
    createOnFirstUse(Form_Mac);
    createOnFirstUse(Manage);
    createOnFirstUse(Form_SystemSet);
    createOnFirstUse(sendtime);
    createOnFirstUse(Form2);
    createOnFirstUse(detection);
    createOnFirstUse(Scantype);
    createOnFirstUse(Form3);
    createOnFirstUse(Form5);
    createOnFirstUse(Form6);
    createOnFirstUse(Form_Type);
    createOnFirstUse(USB);
}

void destroyWindows()
{
    endWarmUp();
    for (const auto &clear : makersToClear())
        clear();
    makersToClear().clear();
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
