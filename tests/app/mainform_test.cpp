// The windows of the shell: start-up order, the windows made on first use, the hand-over from the
// start window, the captions of every window from the language file, language switching, the lists the pass fills, the about
// file and the key handler.
#include "propertyframes.h"
#include "app/captionapplier.h"
#include "model/openproject.h"
#include "model/projectstore.h"
#include "shell/languageinuse.h"
#include "shell/shortcutkeys.h"
#include "shell/captiontable.h"
#include "app/mainlinkshell.h"
#include "shell/shellplacement.h"
#include "app/startup.h"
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
#include "fakecard.h"
#include "fakecard_programs.h"
#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/linktiming.h"
#include "screen/previewcontrol.h"
#include "screen/tproform.h"
#include "screen/treadypreviewform.h"
#include "screen/tshowform.h"
#include "scriptedprompts.h"
#include "senddata/tmakeinfaceform.h"
#include "settings/tdetection.h"
#include "settings/tform2.h"
#include "settings/tform_type.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform.h"
#include "tempdir.h"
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

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QValidator>
#include <array>
#include <gmock/gmock.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const char16_t *const WindowOrder[] = {u"StartForm",
                                       u"MainForm",
                                       u"Form4",
                                       u"TableForm",
                                       u"ShowForm",
                                       u"TreeVForm",
                                       u"ProForm",
                                       u"TextPaperForm",
                                       u"ScrSettingForm",
                                       u"WriteAndSendForm",
                                       u"AdjustBrightForm",
                                       u"OpenAndCloseScrForm",
                                       u"MakeInfaceForm",
                                       u"ReadyPreviewForm",
                                       u"CardInfoForm",
                                       u"AdjustDateTimeForm",
                                       u"EditionForm",
                                       u"CallMeForm",
                                       u"TableTitleForm",
                                       u"LockScrForm",
                                       u"SendOneScrToAllForm",
                                       u"SendToAllCommForm",
                                       u"Form1",
                                       u"Form_Mac",
                                       u"Manage",
                                       u"Form_SystemSet",
                                       u"sendtime",
                                       u"Form2",
                                       u"detection",
                                       u"Scantype",
                                       u"Form3",
                                       u"Form5",
                                       u"Form6",
                                       u"Form_Type",
                                       u"USB"};

// The windows nobody sees at start, by global instance name: whether each exists (asked without
// making it) and the window itself, made as the program's code makes it by using its global.
struct LaterWindow {
    const char16_t *name;
    std::function<bool()> exists;
    std::function<QWidget *()> use;
};
template <typename Form> LaterWindow later(const char16_t *name, LazyWindow<Form> &global)
{
    return {name, [&global] { return global.exists(); }, [&global]() -> QWidget * { return global; }};
}
const std::vector<LaterWindow> &laterWindows()
{
    static const std::vector<LaterWindow> windows = {
        later(u"Form4", Form4),
        later(u"TableForm", TableForm),
        later(u"TextPaperForm", TextPaperForm),
        later(u"ScrSettingForm", ScrSettingForm),
        later(u"AdjustBrightForm", AdjustBrightForm),
        later(u"OpenAndCloseScrForm", OpenAndCloseScrForm),
        later(u"MakeInfaceForm", MakeInfaceForm),
        later(u"ReadyPreviewForm", ReadyPreviewForm),
        later(u"CardInfoForm", CardInfoForm),
        later(u"AdjustDateTimeForm", AdjustDateTimeForm),
        later(u"EditionForm", EditionForm),
        later(u"CallMeForm", CallMeForm),
        later(u"TableTitleForm", TableTitleForm),
        later(u"LockScrForm", LockScrForm),
        later(u"SendOneScrToAllForm", SendOneScrToAllForm),
        later(u"SendToAllCommForm", SendToAllCommForm),
        later(u"Form1", Form1),
        later(u"Form_Mac", Form_Mac),
        later(u"Manage", Manage),
        later(u"Form_SystemSet", Form_SystemSet),
        later(u"sendtime", sendtime),
        later(u"Form2", Form2),
        later(u"detection", detection),
        later(u"Scantype", Scantype),
        later(u"Form3", Form3),
        later(u"Form5", Form5),
        later(u"Form6", Form6),
        later(u"Form_Type", Form_Type),
        later(u"USB", USB)};
    return windows;
}

const LaterWindow *laterWindow(const QString &name)
{
    for (const LaterWindow &w : laterWindows())
        if (QString::fromUtf16(w.name) == name)
            return &w;
    return nullptr;
}

// The window of that name, made first when it is made on first use.
QWidget *useWindow(const QString &name)
{
    if (const LaterWindow *w = laterWindow(name))
        return w->use();
    return CaptionApplier::findWindow(name);
}

void useEveryWindow()
{
    for (const LaterWindow &w : laterWindows())
        w.use();
    useEveryPropertyFrame();
}

bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

QComboBox *list(const QString &window, const QString &frame, const QString &name)
{
    QObject *root = useWindow(window);
    if (root && !frame.isEmpty()) {
        usePropertyFrame(frame);
        root = CaptionApplier::findControl(root, frame, false);
    }
    return root ? qobject_cast<QComboBox *>(CaptionApplier::findControl(root, name)) : nullptr;
}

QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

} // namespace

// All 35 windows (those not needed at start made when a test uses them), created afresh for each test in a program folder of its own, so that no test
// sees what another one left (the suite also runs shuffled).
class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = new TempDir;
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        Startup::createWindows();
    }
    void TearDown() override
    {
        // The link timing is shared by the whole program: put it back even when a test failed
        // half-way.
        LinkTiming::instance().useEventPasses(0);
        LinkTiming::instance().setScale(1.0);
        LinkTiming::instance().clearWaits();
        Startup::destroyWindows();
        delete dir;
        dir = nullptr;
    }

    static void useLanguageFile(const QString &body)
    {
        const QString path = dir->write(u"Language/Test.ini"_s, Gbk::encode(u"[Setting]\r\n"_s + body));
        languageInUse().LanguageIni = std::make_unique<IniFile>(path);
    }

    static TempDir *dir;
};

TempDir *ShellWindows::dir = nullptr;

// The windows seen or needed from start exist at once; the others are made when first used. Each
// is hidden until shown.
TEST_F(ShellWindows, AllWindowsExistInTheirOrderAndHidden)
{
    EXPECT_EQ(Startup::windowCount(), 35);
    EXPECT_EQ(std::size(WindowOrder) - laterWindows().size(), 6u);
    for (const char16_t *name : WindowOrder) {
        const QString window = QString::fromUtf16(name);
        const LaterWindow *later = laterWindow(window);
        if (later) {
            EXPECT_FALSE(later->exists()) << window.toStdString();
            EXPECT_EQ(CaptionApplier::findWindow(window), nullptr) << window.toStdString();
        }
        QWidget *w = useWindow(window);
        ASSERT_NE(w, nullptr) << window.toStdString();
        EXPECT_EQ(CaptionApplier::findWindow(window), w) << window.toStdString();
        EXPECT_FALSE(w->isVisible()) << window.toStdString();
    }
    EXPECT_EQ(StartForm->windowTitle(), u"QUORVALINE 3.1"_s);
    EXPECT_EQ(StartForm->size(), QSize(115, 206));
    // The property frames too are made when first used, each hidden until a node shows it.
    EXPECT_TRUE(ProForm->frames().isEmpty());
    useEveryPropertyFrame();
    ASSERT_EQ(ProForm->frames().size(), 12);
    for (QWidget *frame : ProForm->frames()) {
        EXPECT_EQ(frame->parentWidget(), ProForm);
        EXPECT_TRUE(captionFrameNames().contains(frame->objectName())) << frame->objectName().toStdString();
        EXPECT_FALSE(frame->isVisibleTo(ProForm)) << frame->objectName().toStdString();
    }
}

// A window nobody sees at start, or a property frame, is made when first used, in the language in
// use: switched to before it existed, the language gives it every caption, hint, text and list of
// its rows and its date pickers' language; the next switch reaches it like the windows made at
// start.
TEST_F(ShellWindows, WindowsMadeOnFirstUseComeUpInTheLanguageInUse)
{
    QString english;
    for (const CaptionRow &row : captionTable())
        english += row.keyText() + u"=en "_s + row.keyText() + u"\r\n"_s;
    dir->write(u"Language/English.ini"_s, Gbk::encode(u"[Setting]\r\nComm_Serial=Serial\r\nComm_Network=Network\r\n"_s + english));
    const auto rowsShow = [](const QString &window, const std::function<QString(const CaptionRow &)> &text) {
        for (const CaptionRow &row : captionTable()) {
            if (row.windowName() == window) {
                EXPECT_EQ(CaptionApplier::current(row), text(row) + row.suffixText()) << row.keyText().toStdString();
            }
        }
    };
    const auto picker = [] { return AdjustDateTimeForm->findChild<QDateEdit *>(u"DateTimePicker1"_s); };

    MainForm->NEnglishClick();
    for (const LaterWindow &w : laterWindows()) {
        const QString name = QString::fromUtf16(w.name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(w.exists());
        QWidget *made = w.use();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(w.exists());
        EXPECT_FALSE(made->isVisible());
        rowsShow(name, [](const CaptionRow &row) { return u"en "_s + row.keyText(); });
    }
    QComboBox *links = list(u"Form_Mac"_s, {}, u"com_Type"_s);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(items(links), QStringList({u"Serial"_s, u"Network"_s}));
    EXPECT_EQ(links->currentIndex(), 0);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->locale().language(), QLocale::English);
    // So does a property frame: the switch made none, each made after it gets its rows, lists
    // and pickers; a list's choice is the pass's.
    EXPECT_TRUE(ProForm->frames().isEmpty());
    QComboBox *border = list(u"ProForm"_s, u"FrameAct1"_s, u"cb_bian"_s);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->count(), 24);
    EXPECT_EQ(border->currentIndex(), 12);
    // Making the other frames refills no list of a frame made already.
    border->setCurrentIndex(3);
    useEveryPropertyFrame();
    EXPECT_EQ(border->currentIndex(), 3);
    rowsShow(u"ProForm"_s, [](const CaptionRow &row) { return u"en "_s + row.keyText(); });
    EXPECT_EQ(list(u"ProForm"_s, u"FrameTitle1"_s, u"CombScrWay"_s)->currentIndex(), 1);
    QDateEdit *countdown = usePropertyFrame(u"FrameCountdown1"_s)->findChild<QDateEdit *>(u"DateTimePicker1"_s);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->locale().language(), QLocale::English);

    MainForm->NChineseClick(); // no file: the built-in texts
    for (const LaterWindow &w : laterWindows()) {
        SCOPED_TRACE(QString::fromUtf16(w.name).toStdString());
        rowsShow(QString::fromUtf16(w.name), [](const CaptionRow &row) { return row.builtinText(); });
    }
    rowsShow(u"ProForm"_s, [](const CaptionRow &row) { return row.builtinText(); });
    EXPECT_EQ(countdown->locale().language(), QLocale::Chinese);
    EXPECT_EQ(items(links), QStringList({u"串口通讯"_s, u"网络通讯"_s}));
    EXPECT_EQ(picker()->locale().language(), QLocale::Chinese);
}

// The start, a language switch and the code that asks about windows not made yet (closing the
// settings dialog asks about its detection and scan-type windows, the first show about the
// wizard) make none of them but the settings dialog, through which the first start adds the
// default screen.
TEST_F(ShellWindows, AskingWhetherAWindowExistsDoesNotMakeIt)
{
    ScriptedPrompts prompts;
    StartForm->show();
    ASSERT_TRUE(waitFor([] { return MainForm->isVisible(); }));
    ASSERT_TRUE(waitFor([] { return !MainForm->Timer4->isActive(); }));
    ASSERT_TRUE(openProject().ProjectLoaded);
    MainForm->NEnglishClick();
    ScrSettingForm->reject();
    QApplication::processEvents();
    for (const LaterWindow &w : laterWindows()) {
        const QString name = QString::fromUtf16(w.name);
        // The first start adds the default project's screen through the settings dialog.
        if (name == u"ScrSettingForm"_s)
            continue;
        EXPECT_FALSE(w.exists()) << name.toStdString();
        EXPECT_EQ(CaptionApplier::findWindow(name), nullptr) << name.toStdString();
    }
    EXPECT_EQ(detection.existing(), nullptr);
    EXPECT_FALSE(detection.exists());
    EXPECT_NE(detection.get(), nullptr);
    EXPECT_EQ(detection.existing(), CaptionApplier::findWindow(u"detection"_s));
}

// Once the main window has painted, the property frames no node showed yet are made in the event
// loop's idle turns, hidden and polished, so that the first area of each kind shows without a wait.
TEST_F(ShellWindows, FramesAreMadeInIdleTurnsAfterTheFirstPaint)
{
    ScriptedPrompts prompts;
    EXPECT_TRUE(ProForm->frames().isEmpty());
    StartForm->show();
    ASSERT_TRUE(waitFor([] { return MainForm->isVisible(); }));
    ASSERT_TRUE(waitFor([] { return ProForm->frames().size() == 12; }));
    int shown = 0;
    for (QWidget *frame : ProForm->frames()) {
        EXPECT_TRUE(frame->testAttribute(Qt::WA_WState_Polished)) << frame->objectName().toStdString();
        shown += frame->isVisibleTo(ProForm) ? 1 : 0;
    }
    // Only the selected node's frames show (an area's position and kind, at most).
    EXPECT_LE(shown, 2);
}

// Opening a project that exists makes no settings dialog: the dialog lists the project's screens
// when it opens.
TEST_F(ShellWindows, OpeningAProjectMakesNoSettingsDialog)
{
    const QString file = dir->file(u"proj/Project.ini"_s);
    QDir().mkpath(dir->file(u"proj"_s));
    {
        IniFile ini(file);
        ProjectStore::writeDefaultScreen(ini, 1, u"Screen 1"_s, u"Program 1"_s);
        ProjectStore::writeDefaultScreen(ini, 2, u"Screen 2"_s, u"Program 1"_s);
    }
    MainForm->LoadProject(file);
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
    EXPECT_FALSE(ScrSettingForm.exists());
    // Made by its first use, it lists the screens when it opens, and the sending window reads
    // its link settings.
    ScrSettingForm->show();
    EXPECT_EQ(ScrSettingForm->TreeVScrSet->topLevelItemCount(), 2);
    EXPECT_EQ(WriteAndSendForm->settings(), &ScrSettingForm->linkSettings());
    ScrSettingForm->reject();
}

// Every row of the caption table reaches its control, and without a language file every text is
// the built-in one.
TEST_F(ShellWindows, EveryCaptionRowReachesItsControlWithTheBuiltInText)
{
    languageInUse().LanguageIni = std::make_unique<IniFile>(dir->file(u"Language/none.ini"_s));
    openProject().ProjectName = u"Project"_s;
    useEveryWindow();
    MainForm->ApplyLanguage();
    for (const CaptionRow &row : captionTable()) {
        const std::string key = row.keyText().toStdString() + " " + row.windowName().toStdString();
        ASSERT_NE(CaptionApplier::target(row), nullptr) << key;
        if (row.property == CaptionProperty::StatusPanel)
            EXPECT_EQ(CaptionApplier::current(row), row.builtinText() + u"Project"_s) << key;
        else
            EXPECT_EQ(CaptionApplier::current(row), row.builtinText() + row.suffixText()) << key;
    }
    openProject().ProjectName.clear();
}

TEST_F(ShellWindows, LanguageFileGivesTextsEvenInLowerCaseKeysAndEmptyValues)
{
    useLanguageFile(u"mainform_menfile=\r\nMainForm_MenEdit=Insert\r\nsending_plate=Sending dial\r\n"
                    "FrameLocat_LabX=X:\r\nSendOneScrToAllForm-ButAdd=Add\r\nFrameTime_LabText=Text\r\n"
                    "Comm=Port\r\nMianForm_StatusBar_Items[0]=Project: \r\n"_s);
    MainForm->ApplyLanguage();
    const auto caption = [](const QString &key, const QString &window, const QString &frame = {}) {
        for (const CaptionRow &row : captionTable()) {
            if (row.keyText() == key && row.windowName() == window && row.frameName() == frame) {
                useWindow(window);
                usePropertyFrame(frame);
                return CaptionApplier::current(row);
            }
        }
        return u"<no row>"_s;
    };
    EXPECT_EQ(caption(u"MainForm_MenFile"_s, u"MainForm"_s), QString());
    EXPECT_EQ(caption(u"MainForm_MenEdit"_s, u"MainForm"_s), u"Insert"_s);
    EXPECT_EQ(caption(u"MainForm_MenView"_s, u"MainForm"_s), u"视图(&V)"_s);
    EXPECT_EQ(languageTexts().Sending_Plate, u"Sending dial"_s);
    // One key, two controls: the position labels and the send-to-many buttons.
    EXPECT_EQ(caption(u"FrameLocat_LabX"_s, u"ProForm"_s), u"X:"_s);
    EXPECT_EQ(caption(u"FrameLocat_LabX"_s, u"ProForm"_s, u"FrameLocat1"_s), u"X:"_s);
    EXPECT_EQ(caption(u"SendOneScrToAllForm-ButAdd"_s, u"SendOneScrToAllForm"_s), u"Add"_s);
    EXPECT_EQ(caption(u"SendOneScrToAllForm-ButAdd"_s, u"SendToAllCommForm"_s), u"Add"_s);
    EXPECT_EQ(caption(u"FrameTime_LabText"_s, u"ProForm"_s, u"FrameTime1"_s), u"Text  "_s);
    EXPECT_EQ(caption(u"Comm"_s, u"Form_Mac"_s), u"Port"_s);
    EXPECT_EQ(languageTexts().CommText, u"Port"_s);
    EXPECT_EQ(MainForm->statusText(0), u"Project:"_s);
}

// Each list gets its own items, also the lists of a window made after the passes: the language's
// texts show in the list they name, not in another one, and without a file the built-in texts.
TEST_F(ShellWindows, ListsHoldTheirItemsAfterEveryPass)
{
    useLanguageFile(u"ScrSetting_Comm_Send=Serial\r\nScrSetting_Net_Send=Network\r\n"
                    "ScrSetting_Red_Color_Send=Red\r\nScrSetting_Red_Green_Color_Send=Red and green\r\n"_s);
    MainForm->ApplyLanguage();
    MainForm->ApplyLanguage();
    struct Fill {
        QString window, frame, name;
        int count, selected;
        bool editable;
    };
    const Fill fills[] = {{u"ScrSettingForm"_s, {}, u"CombSendMode"_s, 2, 0, false},
                          {u"ScrSettingForm"_s, {}, u"CombScrColor"_s, 2, 0, false},
                          {u"ProForm"_s, u"FrameAct1"_s, u"cb_bian"_s, 24, 12, false},
                          {u"ProForm"_s, u"FrameAct1"_s, u"ComboBox1"_s, 2, 1, false},
                          {u"ProForm"_s, u"FrameAct1"_s, u"cb_su"_s, 20, 4, false},
                          {u"ProForm"_s, u"FrameText1"_s, u"CombScrWay"_s, 23, 0, false},
                          {u"ProForm"_s, u"FrameTitle1"_s, u"CombScrWay"_s, 23, 1, false},
                          {u"Form_Mac"_s, {}, u"com_Type"_s, 2, 0, false}};
    for (const Fill &f : fills) {
        QComboBox *box = list(f.window, f.frame, f.name);
        ASSERT_NE(box, nullptr) << f.name.toStdString();
        EXPECT_EQ(box->count(), f.count) << f.name.toStdString();
        EXPECT_EQ(box->currentIndex(), f.selected) << f.name.toStdString();
        EXPECT_FALSE(box->isEditable()) << f.name.toStdString();
    }
    EXPECT_EQ(list(u"ProForm"_s, u"FrameAct1"_s, u"cb_su"_s)->currentText(), u"5"_s);
    QComboBox *sendMode = list(u"ScrSettingForm"_s, {}, u"CombSendMode"_s);
    QComboBox *colour = list(u"ScrSettingForm"_s, {}, u"CombScrColor"_s);
    EXPECT_EQ(items(sendMode), QStringList({u"Serial"_s, u"Network"_s}));
    EXPECT_EQ(items(colour), QStringList({u"Red"_s, u"Red and green"_s}));
    languageInUse().LanguageIni = std::make_unique<IniFile>(dir->file(u"Language/none.ini"_s));
    MainForm->ApplyLanguage();
    EXPECT_EQ(items(sendMode), QStringList({u"串口通讯"_s, u"网络通讯"_s}));
    EXPECT_EQ(items(colour), QStringList({u"单色"_s, u"双色"_s}));
}

TEST_F(ShellWindows, EnglishHidesTheCaptionsOfThreeToolbars)
{
    MainForm->NEnglishClick();
    for (const QString &bar : {u"ToolBar2"_s, u"ToolBar3"_s, u"ToolBar4"_s})
        EXPECT_EQ(MainForm->toolBar(bar)->toolButtonStyle(), Qt::ToolButtonIconOnly) << bar.toStdString();
    for (const QString &bar : {u"ToolBar1"_s, u"ToolBar5"_s, u"ToolBar6"_s, u"ToolBar7"_s})
        EXPECT_EQ(MainForm->toolBar(bar)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << bar.toStdString();
    EXPECT_EQ(languageInUse().PathIni->readString(u"Language"_s, u"Setting"_s, {}), u"English"_s);
    // No English file: every text is the built-in one.
    EXPECT_EQ(languageTexts().Send_Fail, u"发送失败！"_s);

    MainForm->NChineseTradClick();
    EXPECT_EQ(MainForm->toolBar(u"ToolBar2"_s)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(languageInUse().PathIni->readString(u"Language"_s, u"Setting"_s, {}), u"China-Traditional"_s);
    MainForm->NChineseClick();
    EXPECT_EQ(languageInUse().PathIni->readString(u"Language"_s, u"Setting"_s, {}), u"Chinese"_s);
}

// The program frame's and the countdown's date pickers: their calendars speak the language in
// use; a date picked in the calendar is shown and kept in the one form yyyy-M-d.
TEST_F(ShellWindows, DatePickersSpeakTheLanguageInUseAndKeepOneDateForm)
{
    const QList<QDateEdit *> pickers = {usePropertyFrame(u"FrameAct1"_s)->findChild<QDateEdit *>(u"DateTimePicker1"_s),
                                        usePropertyFrame(u"FrameAct1"_s)->findChild<QDateEdit *>(u"DateTimePicker3"_s),
                                        usePropertyFrame(u"FrameCountdown1"_s)->findChild<QDateEdit *>(u"DateTimePicker1"_s)};
    const struct {
        void (TMainForm::*click)();
        QLocale::Language language;
        QString january;
    } languages[] = {{&TMainForm::NChineseClick, QLocale::Chinese, u"一月"_s},
                     {&TMainForm::NEnglishClick, QLocale::English, u"January"_s},
                     {&TMainForm::NChineseTradClick, QLocale::Chinese, u"1月"_s}};
    for (const auto &l : languages) {
        (MainForm->*l.click)();
        for (QDateEdit *picker : pickers) {
            ASSERT_NE(picker, nullptr);
            SCOPED_TRACE(picker->parent()->objectName().toStdString());
            ASSERT_TRUE(picker->calendarPopup());
            QCalendarWidget *calendar = picker->calendarWidget();
            EXPECT_EQ(calendar->locale().language(), l.language);
            EXPECT_EQ(calendar->locale().standaloneMonthName(1), l.january);
            picker->setDate(QDate(2026, 12, 17));
            EXPECT_EQ(picker->text(), u"2026-12-17"_s);
            // Picked in the calendar: the edit keeps its form.
            calendar->setSelectedDate(QDate(2027, 1, 1));
            emit calendar->activated(QDate(2027, 1, 1));
            EXPECT_EQ(picker->date(), QDate(2027, 1, 1));
            EXPECT_EQ(picker->text(), u"2027-1-1"_s);
            EXPECT_EQ(picker->displayFormat(), u"yyyy-M-d"_s);
        }
    }
}

// Following the language makes no calendar: each picker makes its own when it is first opened,
// and that one speaks the language in use.
TEST_F(ShellWindows, DatePickersMakeTheirCalendarsOnlyWhenOpened)
{
    useEveryPropertyFrame();
    MainForm->NEnglishClick();
    int pickers = 0;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *picker = qobject_cast<QDateTimeEdit *>(w); picker && picker->calendarPopup()) {
            ++pickers;
            EXPECT_EQ(picker->findChild<QCalendarWidget *>(), nullptr) << w->objectName().toStdString();
        }
    EXPECT_GE(pickers, 3);
    QDateEdit *picker = usePropertyFrame(u"FrameAct1"_s)->findChild<QDateEdit *>(u"DateTimePicker1"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendarWidget()->locale().standaloneMonthName(1), u"January"_s);
}

// A window is found by the name it has now: also after it was renamed, destroyed or made anew.
TEST_F(ShellWindows, WindowsAreFoundByTheNameTheyHaveNow)
{
    EXPECT_EQ(CaptionApplier::findWindow(u"MainForm"_s), MainForm);
    MainForm->setObjectName(u"Renamed"_s);
    EXPECT_EQ(CaptionApplier::findWindow(u"MainForm"_s), nullptr);
    EXPECT_EQ(CaptionApplier::findWindow(u"Renamed"_s), MainForm);
    MainForm->setObjectName(u"MainForm"_s);
    EXPECT_EQ(CaptionApplier::findWindow(u"MainForm"_s), MainForm);
    {
        QWidget extra;
        extra.setObjectName(u"ExtraWindow"_s);
        EXPECT_EQ(CaptionApplier::findWindow(u"ExtraWindow"_s), &extra);
    }
    EXPECT_EQ(CaptionApplier::findWindow(u"ExtraWindow"_s), nullptr);
    auto *later = new QWidget;
    later->setObjectName(u"ExtraWindow"_s);
    EXPECT_EQ(CaptionApplier::findWindow(u"ExtraWindow"_s), later);
    delete later;
}

TEST_F(ShellWindows, MenuAsShipped)
{
    const auto action = [](const char16_t *name) { return MainForm->findChild<QAction *>(QString::fromUtf16(name)); };
    const auto menu = [](const char16_t *name) { return MainForm->findChild<QMenu *>(QString::fromUtf16(name)); };
    for (const char16_t *hidden : {u"MenView", u"MenControl", u"MenLanguage"})
        EXPECT_FALSE(menu(hidden)->menuAction()->isVisible());
    EXPECT_FALSE(menu(u"N11")->menuAction()->isEnabled());
    for (const char16_t *hidden : {u"NFrench", u"NGerman", u"NJapan", u"NOther", u"NDel", u"N21", u"NMakeData"})
        EXPECT_FALSE(action(hidden)->isVisible()) << QString::fromUtf16(hidden).toStdString();
    for (const char16_t *disabled : {u"N10", u"F1", u"N8", u"NConnectionStatus", u"NCallme"})
        EXPECT_FALSE(action(disabled)->isEnabled()) << QString::fromUtf16(disabled).toStdString();
    EXPECT_TRUE(action(u"NProForm")->isChecked());
    EXPECT_TRUE(action(u"NActForm")->isChecked());
}

TEST_F(ShellWindows, AboutFileSetsCaptionAndMenuSwitches)
{
    {
        TMainForm plain;
        EXPECT_EQ(plain.windowTitle(), u"Quorvaline"_s);
        EXPECT_FALSE(plain.findChild<QAction *>(u"NCallme"_s)->isVisible());
        EXPECT_FALSE(plain.findChild<QAction *>(u"NHelp"_s)->isVisible());
    }
    const QString about = dir->write(
        u"About.ini"_s, Gbk::encode(u"[items]\r\ncaption=LED 编辑\r\nAboutdisplay=1\r\nHelpdisplay=1\r\n"_s));
    {
        TMainForm branded;
        EXPECT_EQ(branded.windowTitle(), u"LED 编辑"_s);
        EXPECT_TRUE(branded.findChild<QAction *>(u"NCallme"_s)->isVisible());
        EXPECT_FALSE(branded.findChild<QAction *>(u"NCallme"_s)->isEnabled());
        EXPECT_TRUE(branded.findChild<QAction *>(u"NHelp"_s)->isVisible());
    }
    QFile::remove(about);
}

// A status text that fits its panel repaints the panel alone: the main window is not laid out
// again (a send changes these texts at every request). A text wider than its panel still asks
// for the room to show it, and the panels keep their widths at the start.
TEST_F(ShellWindows, StatusTextsLayOutTheMainWindowOnlyWhenAPanelMustGrow)
{
    MainForm->show();
    ASSERT_TRUE(waitFor([] { return MainForm->isVisible(); }));
    QApplication::processEvents();
    QLabel *panels[5];
    for (int i = 0; i < 5; ++i) {
        panels[i] = MainForm->findChild<QLabel *>(u"StatusPanel"_s + QString::number(i));
        ASSERT_NE(panels[i], nullptr) << i;
    }
    const std::array<int, 5> widths = {120, 200, 400, 200, 60};
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(panels[i]->width(), widths[size_t(i)]) << i;
    MainForm->setStatusText(2, u"第1包"_s);
    MainForm->setStatusText(3, u"发送中"_s);
    for (int i = 0; i < 4; ++i) // the bar, then the window
        QApplication::processEvents();

    struct LayoutCounter : QObject {
        int requests = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::LayoutRequest)
                ++requests;
            return false;
        }
    } counter;
    MainForm->installEventFilter(&counter);
    const QRect before[] = {panels[1]->geometry(), panels[2]->geometry(), panels[3]->geometry()};
    for (int n = 2; n < 6; ++n) {
        MainForm->setStatusText(2, u"第"_s + QString::number(n) + u"包"_s);
        MainForm->setStatusText(3, u"发送中 "_s + QString::number(n));
        QApplication::processEvents();
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.requests, 0);
    EXPECT_EQ(MainForm->statusText(2), u"第5包"_s);
    EXPECT_EQ(panels[1]->geometry(), before[0]);
    EXPECT_EQ(panels[2]->geometry(), before[1]);
    EXPECT_EQ(panels[3]->geometry(), before[2]);

    // Wider than panel 1: the main window is laid out again, the bar asking room to show it whole.
    const int barWants = MainForm->statusBar()->sizeHint().width();
    const QString wide = QString(30, u'W');
    counter.requests = 0;
    MainForm->setStatusText(1, wide);
    EXPECT_TRUE(waitFor([&] { return counter.requests > 0; }));
    QApplication::processEvents();
    EXPECT_GE(MainForm->statusBar()->sizeHint().width(),
              barWants + panels[1]->fontMetrics().horizontalAdvance(wide) - 200);
    MainForm->removeEventFilter(&counter);
    MainForm->hide();
}

TEST_F(ShellWindows, KeysActOnlyWhileEnabled)
{
    TMainForm form;
    form.show();
    ASSERT_TRUE(waitFor([&] { return form.isVisible(); }));
    ShortcutKeys::KeysEnabled = false;
    form.FormKeyUp(Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(form.isVisible());
    ShortcutKeys::KeysEnabled = true;
    form.FormKeyUp(Qt::Key_F4, Qt::NoModifier);
    EXPECT_TRUE(form.isVisible());
    form.FormKeyUp(Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(form.isVisible());
}

// Building the windows leaves no timer waking the program every few milliseconds: the start
// window's 1 ms hand-over timer waits stopped until the start window is shown.
TEST_F(ShellWindows, BuiltWindowsLeaveNoFastTimerRunning)
{
    QStringList fast;
    for (QWidget *window : QApplication::topLevelWidgets())
        for (QTimer *timer : window->findChildren<QTimer *>())
            if (timer->isActive() && timer->interval() < 50)
                fast.append(window->objectName() + u'.' + timer->objectName());
    EXPECT_TRUE(fast.isEmpty()) << fast.join(u", "_s).toStdString();
    EXPECT_FALSE(StartForm->Timer1->isActive());
    EXPECT_EQ(StartForm->Timer1->interval(), 1);
}

// The hand-over shows the main window and its first show places the tree, property and screen
// windows.
TEST_F(ShellWindows, StartWindowHandsOverToTheMainWindow)
{
    ScriptedPrompts prompts;
    StartForm->show();
    ASSERT_TRUE(waitFor([] { return MainForm->isVisible(); }));
    EXPECT_FALSE(StartForm->isVisible());
    EXPECT_FALSE(StartForm->Timer1->isActive());
    EXPECT_TRUE(ShortcutKeys::KeysEnabled);
    EXPECT_TRUE(MainForm->Timer4->isActive());
    EXPECT_TRUE(waitFor([] { return !MainForm->Timer4->isActive(); }));
    EXPECT_TRUE(ProForm->isVisible());
    EXPECT_TRUE(CaptionApplier::findWindow(u"TreeVForm"_s)->isVisible());
    EXPECT_TRUE(CaptionApplier::findWindow(u"ShowForm"_s)->isVisible());
    EXPECT_FALSE(Form5.exists());
    // The built-in Chinese texts are in force.
    EXPECT_EQ(MainForm->findChild<QMenu *>(u"MenFile"_s)->title(), u"文件(&F)"_s);
    EXPECT_TRUE(prompts.seen().isEmpty());

    // Minimising the main window takes the tree, property and screen windows along; restoring
    // it brings all three back, restored and on top, also one the user had closed (the view
    // menu may be hidden: restoring is then the only way back).
    QWidget *const followers[] = {CaptionApplier::findWindow(u"TreeVForm"_s), ProForm,
                                  CaptionApplier::findWindow(u"ShowForm"_s)};
    ProForm->close();
    ASSERT_FALSE(MainForm->findChild<QAction *>(u"NProForm"_s)->isChecked());
    for (int round = 0; round < 2; ++round) {
        MainForm->setWindowState(Qt::WindowMinimized);
        for (QWidget *w : followers)
            EXPECT_TRUE(waitFor([w] { return !w->isVisible(); })) << w->objectName().toStdString();
        MainForm->setWindowState(Qt::WindowMaximized);
        for (QWidget *w : followers) {
            EXPECT_TRUE(waitFor([w] { return w->isVisible(); })) << w->objectName().toStdString();
            EXPECT_FALSE(w->isMinimized()) << w->objectName().toStdString();
            EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << w->objectName().toStdString();
        }
        EXPECT_TRUE(MainForm->findChild<QAction *>(u"NProForm"_s)->isChecked());
        EXPECT_TRUE(MainForm->findChild<QAction *>(u"NActForm"_s)->isChecked());
    }

    // During a preview a restore brings the screen window back; the tree and property windows
    // wait for the preview's stop. (Esc dismisses the progress window: nothing is prepared.)
    struct StopPreview { // the flag outlives the windows, also when an assertion fails
        ~StopPreview() { PreviewControl::stop(MainForm->previewHost()); }
    } stopPreview;
    QTimer::singleShot(0, ReadyPreviewForm, [] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(ReadyPreviewForm, &esc);
    });
    MainForm->ToolBPreviewClick();
    ASSERT_TRUE(PreviewControl::running());
    MainForm->setWindowState(Qt::WindowMinimized);
    MainForm->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(followers[2]->isVisible());
    EXPECT_FALSE(followers[0]->isVisible());
    EXPECT_FALSE(followers[1]->isVisible());
    MainForm->ToolBPreviewClick();
    for (QWidget *w : followers)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
}

// The screen window comes up below the main window's title, menu and toolbars however tall the
// screen, and back in the middle whenever it takes another size or another project opens; after
// 确定 of the screen settings the property window's summary shows the committed size and port.
TEST_F(ShellWindows, ScreenWindowComesBackToTheMiddleAndTheSummaryFollowsTheSettings)
{
    ScriptedPrompts prompts;
    StartForm->show();
    ASSERT_TRUE(waitFor([] { return MainForm->isVisible() && TreeVForm->isVisible(); }));
    QWidget *show = CaptionApplier::findWindow(u"ShowForm"_s);
    const QRect available = MainForm->screen()->availableGeometry();
    const auto middle = [&] {
        return ShellPlacement::showFormCentred(ShellPlacement::mainWindow(available),
                                               TreeVForm->frameGeometry().width(), ProForm->frameGeometry().height(),
                                               show->frameGeometry().size(), 65);
    };
    const QString file = dir->write(
        u"p/Project.ini"_s,
        Gbk::encode(u"[scrnum]\r\nscrnum=2\r\n"
                    "[Scr1]\r\nname=高\r\nScrWidth=8\r\nScrHeigth=4096\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"
                    "[Scr2]\r\nname=宽\r\nScrWidth=128\r\nScrHeigth=32\r\nCommunicate=1\r\nIP=192.168.1.9\r\n"
                    "Port=5050\r\nactnum=1\r\n[Scr2j1]\r\nname=Q\r\n"_s));
    prompts.expectFile(file);
    MainForm->NOpenFileClick();
    QTreeWidget *tree = TreeVForm->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(show->size(), QSize(128, 32)); // the last screen's
    EXPECT_EQ(show->pos(), middle());

    // The summary's IP line: hidden for the serial screen, shown for the network one.
    QWidget *info = ProForm->findChild<QWidget *>(u"GroupBScreenInfo"_s);
    ASSERT_NE(info, nullptr);
    QLabel *ipLine = info->findChild<QLabel *>(u"Label8"_s);
    TreeVForm->selectNode(tree->topLevelItem(0));
    EXPECT_EQ(show->size(), QSize(8, 4096));
    EXPECT_EQ(show->pos(), middle());
    EXPECT_EQ(show->y(), TreeVForm->y()); // level with the tree window, below the toolbars
    EXPECT_FALSE(ipLine->isVisibleTo(info));

    // Moved away by the user: back in the middle with the next size and with the next project.
    show->move(3, 3);
    TreeVForm->selectNode(tree->topLevelItem(1));
    EXPECT_EQ(show->pos(), middle());
    EXPECT_TRUE(ipLine->isVisibleTo(info));
    EXPECT_EQ(ipLine->text(), u"IP地址：192.168.1.9"_s);
    show->move(3, 3);
    prompts.expectFile(file);
    MainForm->NOpenFileClick();
    EXPECT_EQ(show->pos(), middle());

    TreeVForm->selectNode(tree->topLevelItem(1));
    ScrSettingForm->show();
    ScrSettingForm->findChild<QLineEdit *>(u"EditScrWidth"_s)->setText(u"256"_s);
    ScrSettingForm->Edit3->setText(u"6000"_s);
    ScrSettingForm->Button9Click();
    EXPECT_EQ(info->findChild<QLabel *>(u"Label10"_s)->text(), languageTexts().ScrSettingForm_LabScrWidth + u"256"_s);
    EXPECT_EQ(info->findChild<QLabel *>(u"Label9"_s)->text(), languageTexts().ScrSettingForm_LabPort + u"6000"_s);
    EXPECT_EQ(show->size(), QSize(256, 32));
    EXPECT_EQ(show->pos(), middle());
    EXPECT_TRUE(prompts.allAnswered());
}

// A language switch writes the selected screen's summary in the property window anew, in the
// texts of the language chosen.
TEST_F(ShellWindows, ALanguageSwitchWritesTheSelectedScreensSummaryAnew)
{
    dir->write(u"Language/English.ini"_s,
               "[Setting]\r\nScrSettingForm_LabSendMode=Mode:\r\nScrSetting_Net_Send=network\r\n"
               "ScrSettingForm_LabIP=IP:\r\nScrSettingForm_LabPort=Port:\r\nScrSettingForm_LabCardAddress=Card:\r\n"
               "ScrSettingForm_LabScrWidth=Width:\r\nScrSettingForm_LabScrHeigth=Height:\r\n");
    const QString file =
        dir->write(u"p/Project.ini"_s, Gbk::encode(u"[scrnum]\r\nscrnum=1\r\n"
                                                   "[Scr1]\r\nname=门\r\nScrWidth=128\r\nScrHeigth=32\r\n"
                                                   "Communicate=1\r\nIP=192.168.1.9\r\nPort=5050\r\n"
                                                   "CardAddress=3\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s));
    MainForm->LoadProject(file);
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0));
    QWidget *info = ProForm->findChild<QWidget *>(u"GroupBScreenInfo"_s);
    ASSERT_NE(info, nullptr);
    const auto line = [info](const char16_t *label) {
        return info->findChild<QLabel *>(QString::fromUtf16(label))->text();
    };
    ASSERT_EQ(line(u"Label8"), u"IP地址：192.168.1.9"_s);

    MainForm->NEnglishClick();
    EXPECT_EQ(line(u"Label6"), u"Mode:network"_s);
    EXPECT_EQ(line(u"Label8"), u"IP:192.168.1.9"_s);
    EXPECT_EQ(line(u"Label9"), u"Port:5050"_s);
    EXPECT_EQ(line(u"Label7"), u"Card:3"_s);
    EXPECT_EQ(line(u"Label10"), u"Width:128"_s);
    EXPECT_EQ(line(u"Label11"), u"Height:32"_s);
    EXPECT_EQ(line(u"Label1"), u"门"_s);
}

// One key table serves the main window and the tree window: the same keys reach the same commands
// when they are released in either shown window; Delete belongs to the tree and deletes programs
// and areas only, as the toolbar's 删除 does, which asks nothing when there is nothing to delete.
TEST_F(ShellWindows, KeysReleasedInTheMainAndTreeWindowsFollowOneTable)
{
    ScriptedPrompts prompts;
    StartForm->show();
    ASSERT_TRUE(waitFor([] { return MainForm->isVisible() && TreeVForm->isVisible(); }));
    const QString file = dir->write(u"p/Project.ini"_s, Gbk::encode(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\n"
                                                                    "actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s));
    TreeVForm->TreeView1->clear();
    MainForm->LoadProject(file);
    QTreeWidgetItem *screen = TreeVForm->TreeView1->topLevelItem(0);
    ASSERT_NE(screen, nullptr);
    auto release = [](QWidget *target, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &event);
    };

    struct KeyCase {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const KeyCase addProgram[] = {{"Ctrl+1", Qt::Key_1, Qt::ControlModifier},
                                  {"Ctrl+Shift+1", Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier},
                                  {"Ctrl+pad 1", Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier}};
    for (QWidget *window : {static_cast<QWidget *>(MainForm), static_cast<QWidget *>(TreeVForm->TreeView1)})
        for (const KeyCase &c : addProgram) {
            TreeVForm->selectNode(screen);
            const int before = screen->childCount();
            release(window, c.key, c.modifiers);
            EXPECT_EQ(screen->childCount(), before + 1) << c.name << " in " << window->objectName().toStdString();
        }
    ASSERT_EQ(screen->childCount(), 7);

    // Delete on a screen, in the main window, and the toolbar's 删除 on a screen or on nothing:
    // no question, nothing deleted (an unexpected prompt fails the test).
    TreeVForm->selectNode(screen);
    release(TreeVForm->TreeView1, Qt::Key_Delete, Qt::NoModifier);
    MainForm->findChild<QAction *>(u"ToolButton4"_s)->trigger();
    TreeVForm->selectNode(screen->child(6));
    release(MainForm, Qt::Key_Delete, Qt::NoModifier);
    TreeVForm->TreeView1->setCurrentItem(nullptr);
    MainForm->findChild<QAction *>(u"ToolButton4"_s)->trigger();
    EXPECT_TRUE(prompts.seen().isEmpty());
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(screen->childCount(), 7);

    // Ctrl+Delete on a program asks, and Yes deletes it.
    TreeVForm->selectNode(screen->child(6));
    prompts.expect(u"确定要删除吗？"_s, PromptAnswer::Yes);
    release(TreeVForm->TreeView1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(screen->childCount(), 6);
}

// The options window's password page: beside each of the four passwords, in its row, the note
// "初始密码：" and then the initial password "583", shown whole.
TEST_F(ShellWindows, SystemOptionsShowTheInitialPasswordBesideEachPassword)
{
    auto *options = qobject_cast<QDialog *>(useWindow(u"Form_SystemSet"_s));
    ASSERT_NE(options, nullptr);
    auto *pages = options->findChild<QTabWidget *>();
    ASSERT_NE(pages, nullptr);
    QWidget *page = options->findChild<QWidget *>(u"TabSheet122"_s);
    ASSERT_NE(page, nullptr);
    pages->setCurrentWidget(page);
    options->show();
    QApplication::processEvents();
    int rows = 0;
    for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
        SCOPED_TRACE(box->text().toStdString());
        ++rows;
        // The row's labels in their order from the left.
        QList<QLabel *> labels;
        for (QLabel *label : page->findChildren<QLabel *>())
            if (std::abs(label->geometry().center().y() - box->geometry().center().y()) <= 3 &&
                label->geometry().left() > box->geometry().right())
                labels << label;
        std::sort(labels.begin(), labels.end(),
                  [](QLabel *a, QLabel *b) { return a->geometry().left() < b->geometry().left(); });
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text(), u"初始密码："_s);
        EXPECT_EQ(labels[1]->text(), u"583"_s);
        for (QLabel *label : labels) {
            EXPECT_TRUE(label->isVisible());
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
    }
    EXPECT_EQ(rows, 4);
    options->hide();
}

// The send options write their tick to "Config.ini" even where the "Configuration Files" folder
// does not exist yet, and the window closes.
TEST_F(ShellWindows, SendOptionsWriteTheirTickAndClose)
{
    QWidget *options = useWindow(u"sendtime"_s);
    ASSERT_NE(options, nullptr);
    auto *tick = options->findChild<QAbstractButton *>(u"CheckBox1"_s);
    auto *send = options->findChild<QAbstractButton *>(u"send"_s);
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(send, nullptr);
    const QString config = AppDirs::current().writableFile(u"Configuration Files/Config.ini"_s);
    ASSERT_FALSE(QFileInfo::exists(config));
    MainForm->N21Click();
    ASSERT_TRUE(options->isVisible());
    tick->setChecked(true);
    send->click();
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(IniFile(config).readString(u"items"_s, u"check1"_s, {}), u"true"_s);
    tick->setChecked(false);
    send->click();
    EXPECT_EQ(IniFile(config).readString(u"items"_s, u"check1"_s, {}), u"false"_s);
}

// The sending window reaches the main window through the link shell set at start-up: the
// project, the screen of the selection, the status bar and the language texts.
TEST_F(ShellWindows, LinkShellAnswersForTheMainWindow)
{
    ScriptedPrompts prompts;
    const QString file = dir->write(u"p/Project.ini"_s, "[scrnum]\r\nscrnum=2\r\n"
                                                        "[Scr1]\r\nname=A\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"
                                                        "[Scr2]\r\nname=B\r\nactnum=2\r\n[Scr2j1]\r\nname=Q\r\n"
                                                        "[Scr2j2]\r\nname=R\r\n");
    TreeVForm->TreeView1->clear(); // loading adds to the tree; its callers empty it first
    MainForm->LoadProject(file);
    LinkShell &shell = MainLinkShell::instance();
    ASSERT_EQ(WriteAndSendForm->shell(), &shell);
    EXPECT_EQ(shell.projectIni(), openProject().ProjectIni.get());

    QTreeWidgetItem *second = TreeVForm->TreeView1->topLevelItem(1);
    TreeVForm->TreeView1->setCurrentItem(second->child(1));
    EXPECT_EQ(shell.selectedScreen(), 2);
    EXPECT_EQ(shell.selectedNodeIndex(), 2);
    TreeVForm->TreeView1->setCurrentItem(second);
    EXPECT_EQ(shell.selectedScreen(), 2);
    EXPECT_EQ(shell.selectedNodeIndex(), 2);

    shell.setStatusText(2, u"x"_s);
    EXPECT_EQ(MainForm->statusText(2), u"x"_s);
    languageInUse().Texts.Send_Fail = u"发送失败!"_s;
    EXPECT_EQ(shell.languageText(u"Send_Fail"_s, u"?"_s), u"发送失败!"_s);
    EXPECT_EQ(shell.languageText(u"NoSuchKey"_s, u"?"_s), u"?"_s);
}

// The menu's controller commands ask the card of the selected node's screen, and report an
// empty network address instead of sending.
TEST_F(ShellWindows, MenuCommandsAskTheCardOfTheSelectedScreen)
{
    ScriptedPrompts prompts;
    LinkTiming::instance().useEventPasses();
    FakeCard card;
    ASSERT_TRUE(card.listenUdp());
    const QString net =
        u"Communicate=1\r\nIP="_s + card.udpAddress() + u"\r\nPort="_s + QString::number(card.udpPort());
    const QString file =
        dir->write(u"p/Project.ini"_s, Gbk::encode(u"[scrnum]\r\nscrnum=2\r\n"
                                                   "[Scr1]\r\nname=A\r\nCommunicate=1\r\nIP=127.0.0.2\r\nactnum=1\r\n"
                                                   "[Scr1j1]\r\nname=P\r\n"
                                                   "[Scr2]\r\nname=B\r\n"_s +
                                                   net +
                                                   u"\r\nactnum=1\r\n[Scr2j1]\r\nname=Q\r\nDnum=1\r\n"
                                                   "[Scr2j1t1]\r\ntype=5\r\nname=T\r\nwith=32\r\nheigth=16\r\n"_s));
    TreeVForm->TreeView1->clear();
    MainForm->LoadProject(file);

    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(1)->child(0)->child(0));
    MainForm->NCloseScrClick();
    EXPECT_EQ(card.dataOf(20), QList<QByteArray>{"S0,"});
    EXPECT_FALSE(WriteAndSendForm->CommOpen());

    // Screen 1 has no port: the message, nothing sent.
    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));
    prompts.expect(u"IP或者端口错误"_s);
    MainForm->NAskTypeClick();
    EXPECT_EQ(card.received.size(), 1);

    // Without a selection the model query asks for one.
    TreeVForm->TreeView1->setCurrentItem(nullptr);
    prompts.expect(u"请选择屏体！"_s);
    MainForm->NAskTypeClick();
}

// Every request and every send asks whether the USB export window records them; asking makes no
// export window, and the card gets them. With the window open, a request is recorded for the disk,
// addressed to any card, and nothing goes to the card.
TEST_F(ShellWindows, RequestsAndSendsMakeNoUsbExportWindowAndAnOpenOneRecordsThem)
{
    ScriptedPrompts prompts;
    LinkTiming::instance().useEventPasses();
    FakeCard card;
    FakeCardPrograms store(card);
    ASSERT_TRUE(card.listenUdp());
    // The card's own screen with one program of one area whose page is a picture.
    const QString file = dir->write(
        u"p/Project.ini"_s,
        Gbk::encode(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=屏幕1\r\nScrWidth=512\r\nScrHeigth=256\r\nScrColor=1\r\n"
                    "Communicate=1\r\nIP="_s +
                    card.udpAddress() + u"\r\nPort="_s + QString::number(card.udpPort()) +
                    u"\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\nDnum=1\r\n"
                    "[Scr1j1t1]\r\ntype=2\r\nleft=0\r\ntop=0\r\nwith=16\r\nheigth=8\r\nNnum=1\r\n"
                    "[Scr1j1t1n1]\r\ntype=3\r\ndir=pic.bmp\r\n"_s));
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(QDir().mkpath(dir->file(u"p/File"_s)));
    ASSERT_TRUE(picture.save(dir->file(u"p/File/pic.bmp"_s), "BMP"));
    TreeVForm->TreeView1->clear();
    MainForm->LoadProject(file);
    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));
    ASSERT_FALSE(USB.exists());

    MainForm->NCloseScrClick();
    EXPECT_EQ(card.dataOf(20), QList<QByteArray>{"S0,"});
    EXPECT_FALSE(USB.exists());
    MainForm->NSendScrDataClick();
    EXPECT_EQ(MainForm->statusText(2), u"屏幕1发送成功！"_s);
    EXPECT_TRUE(store.programs.value(0).saved);
    EXPECT_TRUE(store.faults.isEmpty()) << store.faults.join(u'\n').toStdString();
    EXPECT_FALSE(USB.exists());

    const qsizetype taken = card.received.size();
    USB->show();
    USB->UsbLines.clear();
    MainForm->NCloseScrClick();
    USB->hide();
    EXPECT_EQ(card.received.size(), taken);
    ASSERT_EQ(USB->UsbLines.size(), 1);
    const QByteArray record = USB->UsbLines.first();
    EXPECT_TRUE(record.startsWith("PHEAD")) << record.toStdString();
    EXPECT_TRUE(record.endsWith("PTAIL")) << record.toStdString();
    EXPECT_TRUE(record.contains("QZB999900000020")) << record.toStdString();
    EXPECT_TRUE(record.contains("S0,QZE")) << record.toStdString();

    // The window made and hidden again records nothing: the request reaches the card.
    const qsizetype controls = card.dataOf(20).size();
    MainForm->NCloseScrClick();
    ASSERT_EQ(card.dataOf(20).size(), controls + 1);
    EXPECT_EQ(card.dataOf(20).last(), "S0,");
    EXPECT_EQ(USB->UsbLines.size(), 1);
}

// The network settings window holds the port, mask and gateway that every parameter write sends;
// without them the parameter block could never be built.
TEST_F(ShellWindows, NetworkSettingsStartWithTheCardsDefaults)
{
    EXPECT_EQ(Form2->portText(), u"5050"_s);
    EXPECT_EQ(Form2->maskText(), u"255.255.255.0"_s);
    EXPECT_EQ(Form2->gatewayText(), u"192.168.1.1"_s);
    auto *mask = Form2->findChild<QLineEdit *>(u"Edit3"_s);
    ASSERT_TRUE(mask);
    ASSERT_TRUE(mask->validator());
    int pos = 0;
    QString typed = u"255.x"_s;
    EXPECT_EQ(mask->validator()->validate(typed, pos), QValidator::Invalid);
    typed = u"255.255.n"_s;
    EXPECT_EQ(mask->validator()->validate(typed, pos), QValidator::Acceptable);
}

// The card information command fills the window's labels from the card's parameter reply and
// shows the window until it is closed.
TEST_F(ShellWindows, CardInformationWindowShowsTheCardsParameters)
{
    ScriptedPrompts prompts;
    LinkTiming::instance().useEventPasses();
    FakeCard card;
    ASSERT_TRUE(card.listenUdp());
    card.params[u'W'] = u"256"_s;
    card.params[u'c'] = u"2"_s;
    card.params[u'V'] = u"9"_s;
    const QString file = dir->write(u"p/Project.ini"_s,
                                    Gbk::encode(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nCommunicate=1\r\nIP="_s +
                                                card.udpAddress() + u"\r\nPort="_s + QString::number(card.udpPort()) +
                                                u"\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s));
    TreeVForm->TreeView1->clear();
    MainForm->LoadProject(file);
    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));

    // Closes the window once it is up (the request's wait runs its own event loop first).
    bool shown = false;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = dialog == CardInfoForm;
            closer.stop();
            dialog->findChild<QAbstractButton *>(u"Button1"_s)->click();
        }
    });
    closer.start();
    MainForm->NReadCardInfoClick();
    closer.stop();
    EXPECT_TRUE(shown);
    auto label = [](const QString &name) { return CardInfoForm->findChild<QLabel *>(name)->text(); };
    EXPECT_EQ(label(u"Label15"_s), u"宽度: 256  "_s);
    EXPECT_EQ(label(u"Label18"_s), u"单/双色: 双色"_s);
    EXPECT_EQ(label(u"Label27"_s), u"行调整: +2     "_s);
    EXPECT_EQ(label(u"Label43"_s), u"译码方式: 138译码"_s); // asked for from version 1.10 on
}
