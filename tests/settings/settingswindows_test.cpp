// The screen settings windows as a user drives them: the dialog loading screens, input rules,
// deleting a screen, reading and writing parameters against the fake card, the scan library,
// scan-type detection, the network settings and the model displays.

#include "app/startup.h"
#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "userinput.h"
#include "link/macaddress.h"
#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "screen/tproform.h"
#include "scriptedprompts.h"
#include "settings/tdetection.h"
#include "settings/tform2.h"
#include "settings/tform_type.h"
#include "settings/tscantype.h"
#include "settings/tscrsettingform.h"
#include "tempdir.h"
#include "tools/tform_mac.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds a control by type and object name. A miss marks the test as failed but still returns the
// null pointer, so a caller that uses it straight away crashes right after the message with the
// name.
template <typename W> W *in(QWidget *form, const char16_t *name)
{
    W *w = form->findChild<W *>(QString::fromUtf16(name));
    EXPECT_NE(w, nullptr) << QString::fromUtf16(name).toStdString();
    return w;
}

// Gives an empty array for a file that cannot be opened, so a missing file shows up as a failed
// comparison.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Entries 1 and 2 have the same lines, play and move and differ in snap, so a read matches one or
// the other by its snap value alone. All three are protected from deletion.
const QString Library = u"[Scan]\r\nScanNum=3\r\n"
                        "[Scan1]\r\nname=单色\r\nScanLines=4\r\nScanPlay=2\r\nmove=1\r\nsnap=0\r\nfen=0\r\n"
                        "[Scan2]\r\nname=双色\r\nScanLines=4\r\nScanPlay=2\r\nmove=1\r\nsnap=1\r\nfen=1\r\n"
                        "[Scan3]\r\nname=双色16\r\nScanLines=4\r\nScanPlay=4\r\nmove=0\r\nsnap=0\r\nfen=0\r\n"_s;

// The windows are global and live for the whole suite, while the card and the scripted prompts are
// new for each test. Whatever a test leaves in a window is seen by the next one, so lasting
// changes have to be undone in the test or in TearDown.
class SettingsWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        // The directories are set before the windows are created, so files looked up through
        // AppDirs during start-up are already those of the temporary folder.
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        Startup::createWindows();
    }
    static void TearDownTestSuite()
    {
        // The windows go first, while the folder they work in still exists.
        Startup::destroyWindows();
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        // Timers run scaled down; replies are waited for in event passes, never on the clock.
        LinkTiming::instance().setScale(0.01);
        LinkTiming::instance().useEventPasses();
        // An empty list means a machine without ports, so the ports of the computer running the
        // test do not matter. TearDown passes nullopt instead, which takes the override away.
        SerialPortMap::setPortList(QList<int>{});
        // Written anew for each test, because several of them add or delete entries.
        dir->write(u"Scan.ini"_s, Gbk::encode(Library));
        ASSERT_TRUE(card.listenUdp());
    }
    void TearDown() override
    {
        // Closes dialogs that a failed ASSERT may have left open, so the next test does not start
        // with them visible.
        if (ScrSettingForm->isVisible())
            ScrSettingForm->reject();
        if (detection->isVisible())
            detection->reject();
        // The windows live for the whole suite: the dialog goes back to the page it starts on
        // (F2 leaves it on the link page), and the link timing back to the program's.
        ScrSettingForm->findChild<QTabWidget *>(u"PageControl1"_s)->setCurrentIndex(0);
        SerialPortMap::setPortList(std::nullopt);
        LinkTiming::instance().setScale(1.0);
        LinkTiming::instance().useEventPasses(0);
        LinkTiming::instance().clearWaits();
    }
    // The keys of a screen linked to this test's fake card. The address and port are asked from
    // the card when the project text is built, so the text cannot be a constant.
    QString netKeys() const
    {
        return u"Communicate=1\r\nIP="_s + card.udpAddress() + u"\r\nPort="_s + QString::number(card.udpPort()) +
               u"\r\nDalyTime=30\r\n"_s;
    }
    // Writes the project as GBK, empties the tree, records the path and loads the project. The
    // file name is the same in each call, so a second load replaces the first project. The path is
    // returned for tests that compare the file's bytes.
    QString load(const QString &text)
    {
        const QString file = dir->write(u"p/Project.ini"_s, Gbk::encode(text));
        TreeVForm->TreeView1->clear();
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, file);
        MainForm->LoadProject(file);
        return file;
    }
    // Screens are numbered from 1 and tree items from 0.
    void selectScreen(int s) { TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(s - 1)); }
    IniFile &ini() { return *openProject().ProjectIni; }
    // A missing key reads as "-", so a test can tell it from an empty one.
    QString key(int s, const QString &k) { return ini().readString(u"Scr"_s + QString::number(s), k, u"-"_s); }

    static TempDir *dir;
    FakeCard card;
    ScriptedPrompts prompts;
};

TempDir *SettingsWindows::dir = nullptr;

TEST_F(SettingsWindows, DialogLoadsTheSelectedScreenAndItsSummary)
{
    load(u"[scrnum]\r\nscrnum=3\r\n"
         "[Scr1]\r\nname=甲\r\nCardAddress=9999\r\nFramelength=300\r\nCombRow=7\r\nBaud=1\r\nScrWidth=128\r\n"
         "ScrHeigth=32\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"
         "[Scr2]\r\nname=乙\r\n"_s +
         netKeys() +
         u"CardAddress=5\r\nFramelength=512\r\nCombRow=3\r\nScrColor=0\r\nScanHZ=2\r\nscantype=2\r\nactnum=1\r\n"
         "[Scr2j1]\r\nname=Q\r\nDnum=1\r\n[Scr2j1t1]\r\ntype=5\r\nname=T\r\n"
         "[Scr3]\r\nname=丙\r\nactnum=1\r\n[Scr3j1]\r\nname=R\r\n"_s);
    // An area of screen 2 selected: the dialog opens on screen 2 and the tree selects its node.
    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(1)->child(0)->child(0));
    ScrSettingForm->show();
    EXPECT_EQ(ScrSettingForm->currentScreen(), 2);
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), TreeVForm->TreeView1->topLevelItem(1));
    EXPECT_EQ(ScrSettingForm->TreeVScrSet->topLevelItemCount(), 3);
    EXPECT_TRUE(in<QRadioButton>(ScrSettingForm, u"RadioButton3")->isChecked());
    EXPECT_EQ(ScrSettingForm->CombAddress->currentText(), u"5"_s);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"ScrSet_zhengLengthConbox")->currentText(), u"512"_s);
    // The list shows the stored number less 7: CombRow 3 is -4 here, and the 7 of screen 1 is 0
    // further down.
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"CombRowadjust")->currentText(), u"-4"_s);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"CombScanHZ")->currentIndex(), 2);
    // scantype counts list items from 0, so 2 is the third entry. The list has four items: three
    // library entries and the custom one.
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"ComboBox1")->currentText(), u"3>双色16"_s);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"ComboBox1")->count(), 4);
    EXPECT_EQ(ScrSettingForm->CombScrColor->currentIndex(), 0);
    // A network screen locks the serial port choice and frees the address field.
    EXPECT_FALSE(ScrSettingForm->CombComm->isEnabled());
    EXPECT_TRUE(ScrSettingForm->EditIP->isEnabled());
    // No port on this machine: "COM1" and the note.
    EXPECT_EQ(ScrSettingForm->CombComm->count(), 1);
    EXPECT_EQ(ScrSettingForm->CombComm->itemText(0), u"COM1"_s);
    QWidget *info = in<QWidget>(ProForm, u"GroupBScreenInfo");
    EXPECT_EQ(in<QLabel>(info, u"Label9")->text(), languageTexts().ScrSettingForm_LabPort + QString::number(card.udpPort()));
    EXPECT_EQ(in<QLabel>(info, u"Label1")->text(), u"乙"_s);

    // Screen 1: address 9999 and packet length 300 leave no selection; row adjust 7 is "0".
    ScrSettingForm->TreeVScrSet->setCurrentItem(ScrSettingForm->TreeVScrSet->topLevelItem(0));
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), TreeVForm->TreeView1->topLevelItem(0));
    EXPECT_TRUE(in<QRadioButton>(ScrSettingForm, u"RadioButton1")->isChecked());
    // The loaded text has no Communicate key for screen 1, so showing a screen without one already
    // stores the serial mode.
    EXPECT_EQ(key(1, u"Communicate"_s), u"0"_s);
    EXPECT_EQ(ScrSettingForm->CombAddress->currentIndex(), -1);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"ScrSet_zhengLengthConbox")->currentIndex(), -1);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"CombRowadjust")->currentText(), u"0"_s);
    EXPECT_EQ(in<QLineEdit>(ScrSettingForm, u"EditScrWidth")->text(), u"128"_s);
    // For a serial screen this label shows the baud rate where the network screen had its port;
    // stored index 1 is 19200.
    EXPECT_EQ(in<QLabel>(info, u"Label9")->text(), languageTexts().ScrSettingForm_LabBaudRate + u"19200"_s);
    EXPECT_EQ(in<QLabel>(info, u"Label10")->text(), languageTexts().ScrSettingForm_LabScrWidth + u"128"_s);
    EXPECT_FALSE(in<QLabel>(info, u"Label8")->isVisibleTo(info)); // no address line for a serial screen
    // The dialog's port line takes the summary's baud rate.
    EXPECT_EQ(in<QLabel>(ScrSettingForm, u"Label8")->text(),
              u"当前串口COM1"_s + languageTexts().ScrSettingForm_LabBaudRate + u"19200"_s);

    // The advanced settings toggle.
    auto *advanced = in<QPushButton>(ScrSettingForm, u"Button11");
    advanced->click();
    EXPECT_TRUE(in<QWidget>(ScrSettingForm, u"Panel1")->isVisible());
    EXPECT_EQ(advanced->text(), u"隐藏设置"_s);
    advanced->click();
    EXPECT_EQ(advanced->text(), u"高级设置"_s);
    // The network button stores the link mode at once.
    in<QRadioButton>(ScrSettingForm, u"RadioButton3")->click();
    EXPECT_EQ(key(1, u"Communicate"_s), u"1"_s);
}

// F2 opens the link page with the controls of the screen's link mode; the progress tick climbs.
TEST_F(SettingsWindows, LinkPageFromF2AndTheProgressTick)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\n"_s + netKeys() + u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    QStringList seen;
    // NSetCardClick returns only when the dialog has closed, so the checks are queued beforehand
    // and run inside the dialog's event loop. Without the reject() at their end the call below
    // would not come back.
    QTimer::singleShot(0, ScrSettingForm, [&] {
        auto *pages = ScrSettingForm->findChild<QTabWidget *>(u"PageControl1"_s);
        seen = {pages->currentWidget()->objectName(), QString::number(ScrSettingForm->CombComm->isEnabled()),
                QString::number(ScrSettingForm->EditIP->isEnabled()),
                QString::number(ScrSettingForm->findChild<QPushButton *>(u"Button2"_s)->isEnabled())};
        // Three ticks from 98 take the count to 101. The bar is back at 0 by then while the count
        // itself goes on, which the last two checks expect.
        ScrSettingForm->ProgressTicks = 98;
        ScrSettingForm->Timer6Timer();
        ScrSettingForm->Timer6Timer();
        ScrSettingForm->Timer6Timer();
        seen.append(QString::number(ScrSettingForm->findChild<QProgressBar *>(u"ProgressBar1"_s)->value()));
        ScrSettingForm->reject();
    });
    MainForm->NSetCardClick();
    EXPECT_EQ(seen, (QStringList{u"TabSheet2"_s, u"0"_s, u"1"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(ScrSettingForm->ProgressTicks, 101);
}

// A screen size being typed stays as typed while another window holds the focus for a while:
// the user comes back to "1", types on to 100, and Tab cuts what they typed to the card's step.
TEST_F(SettingsWindows, ASizeBeingTypedStaysAsTypedWhileAnotherWindowHoldsTheFocus)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nScrWidth=64\r\nScrHeigth=32\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    ScrSettingForm->show();
    ScrSettingForm->activateWindow();
    QApplication::processEvents();
    for (const char16_t *name : {u"EditScrWidth", u"EditScrHeigth"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        auto *edit = in<QLineEdit>(ScrSettingForm, name);
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        typeKeys(edit, u"1"_s);
        // The focus leaves and returns with "1" in the field. If either step cut the text or
        // replaced it, the "00" typed next would not make 100, and Tab would not leave 96.
        focusElsewhereAndBack(ScrSettingForm, [edit] { EXPECT_EQ(edit->text(), u"1"_s); });
        ASSERT_TRUE(edit->hasFocus());
        typeKeys(edit, u"00\t"_s);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), u"96"_s);
    }
}

TEST_F(SettingsWindows, TypedSizesAndKeyFilters)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nScrWidth=64\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    ScrSettingForm->show();
    auto *width = in<QLineEdit>(ScrSettingForm, u"EditScrWidth");
    // The order of the cases matters: empty text and x1 fall back to the last accepted size, which
    // is the 4096 of the case before them.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"100", u"96"}, {u"7", u"8"}, {u"4096", u"4096"}, {u"", u"4096"}, {u"x1", u"4096"}};
    for (const auto &[typed, shown] : cases) {
        width->setText(QString::fromUtf16(typed));
        // setText moves no focus, so the handler for leaving the field is called directly.
        ScrSettingForm->EditScrWidthExit();
        EXPECT_EQ(width->text(), QString::fromUtf16(shown)) << QString::fromUtf16(typed).toStdString();
    }
    // Sends key presses that carry only the character and no key code, so the filters have to
    // judge by the event's text.
    const auto type = [](QWidget *w, const QString &text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &press);
        }
    };
    width->clear();
    type(width, u"1a.n2"_s);
    EXPECT_EQ(width->text(), u"1.2"_s);
    // The address field takes keys only while it is enabled, which needs the network mode. Its
    // filter differs from the one for sizes: n passes here and x does not.
    in<QRadioButton>(ScrSettingForm, u"RadioButton3")->click();
    ScrSettingForm->EditIP->clear();
    type(ScrSettingForm->EditIP, u"1n.x"_s);
    EXPECT_EQ(ScrSettingForm->EditIP->text(), u"1n."_s);
    // The name goes to the card as one item: a typed "," is refused.
    auto *name = in<QLineEdit>(ScrSettingForm, u"EditScrName");
    name->clear();
    type(name, u"东,门"_s);
    EXPECT_EQ(name->text(), u"东门"_s);
}

// 修改参数 builds and checks the parameter block before the card hears anything: a bad gateway,
// an address that is not dotted, a port no card takes or a "," in a stored name stop it with what
// is wrong; the screen is not switched off, no code goes out, the port is not stored.
TEST_F(SettingsWindows, WritingParametersChecksTheBlockBeforeSendingAnything)
{
    struct Case {
        const char *what;
        QString name;    // stored screen name
        QString ip;      // typed into the dialog
        QString port;    // typed into the dialog
        QString gateway; // network settings
        QString message;
    };
    const QString port = QString::number(card.udpPort());
    const QString ip = card.udpAddress();
    const QString gw = u"192.168.1.1"_s;
    const Case cases[] = {
        {"gateway", u"A"_s, ip, port, u"192.168.1"_s, u"网关错误（高级参数）：192.168.1"_s},
        {"address not dotted", u"A"_s, u"300.1.2"_s, port, gw, u"IP或者端口错误"_s},
        {"address part", u"A"_s, u"300.1.2.3"_s, port, gw, u"IP或者端口错误"_s},
        {"port", u"A"_s, ip, u"99999"_s, gw, u"IP或者端口错误"_s},
        {"comma in the name", u"甲,W9"_s, ip, port, gw, u"屏幕名称不能含有“,”：甲,W9"_s},
    };
    // The gateway belongs to the network settings window and not to the dialog, though 修改参数 builds
    // its block from it as well.
    auto *gateway = in<QLineEdit>(Form2, u"Edit4");
    for (const Case &c : cases) {
        // Each case loads its own project, so the address and port typed in the case before are
        // gone.
        load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname="_s + c.name + u"\r\n"_s + netKeys() +
             u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
        selectScreen(1);
        ScrSettingForm->show();
        ScrSettingForm->EditIP->setText(c.ip);
        ScrSettingForm->Edit3->setText(c.port);
        gateway->setText(c.gateway);
        card.received.clear();
        // The expected prompt is registered before the click, because it opens and is answered
        // inside that call.
        prompts.expect(c.message);
        ScrSettingForm->Button5Click();
        EXPECT_TRUE(prompts.allAnswered()) << c.what;
        EXPECT_TRUE(card.received.isEmpty()) << c.what;
        EXPECT_EQ(in<QLabel>(ScrSettingForm, u"Label11")->text(), u"修改参数失败！"_s) << c.what;
        // The stored port is still the card's own, also in the case where 99999 was typed.
        EXPECT_EQ(key(1, u"Port"_s), port) << c.what;
        ScrSettingForm->reject();
    }
    // Form2 is shared by the suite, so later tests need the valid gateway back.
    gateway->setText(gw);
}

// 确定 on a network screen keeps a sound address and port and refuses, with the dialog open, an
// address or port no card can take.
TEST_F(SettingsWindows, ConfirmKeepsASoundAddressAndRefusesAnotherOne)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\n"_s + netKeys() + u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    // One row for each way to fail: too few parts, a part over 255, a port over the range, port 0
    // and no address.
    const std::pair<const char16_t *, const char16_t *> refused[] = {
        {u"300.1.2", u"5050"}, {u"10.0.0.256", u"5050"}, {u"10.0.0.7", u"99999"}, {u"10.0.0.7", u"0"}, {u"", u"5050"}};
    for (const auto &[ip, port] : refused) {
        ScrSettingForm->show();
        ScrSettingForm->EditIP->setText(QString::fromUtf16(ip));
        ScrSettingForm->Edit3->setText(QString::fromUtf16(port));
        prompts.expect(u"IP或者端口错误"_s);
        ScrSettingForm->Button9Click();
        EXPECT_TRUE(prompts.allAnswered()) << QString::fromUtf16(ip).toStdString();
        EXPECT_TRUE(ScrSettingForm->isVisible());
        // Compared with the keys as loaded: a refusal must store neither of the two values, not
        // even the one that was valid.
        EXPECT_EQ(key(1, u"IP"_s), card.udpAddress());
        EXPECT_EQ(key(1, u"Port"_s), QString::number(card.udpPort()));
    }
    // The dialog is still open from the last refusal, so this also shows that a refused 确定 can be
    // corrected and repeated.
    ScrSettingForm->EditIP->setText(u"10.0.0.7"_s);
    ScrSettingForm->Edit3->setText(u"6060"_s);
    ScrSettingForm->Button9Click();
    EXPECT_FALSE(ScrSettingForm->isVisible());
    EXPECT_EQ(key(1, u"IP"_s), u"10.0.0.7"_s);
    EXPECT_EQ(key(1, u"Port"_s), u"6060"_s);
}

// Sizes a card reports are cut as typed ones are; a size of 0 is none, so the screen keeps its
// own; no area is fitted below 8 x 8.
TEST_F(SettingsWindows, ReadSizesAreCutAndNoAreaFitsBelowEight)
{
    struct Case {
        const char16_t *width, *height; // reported
        const char16_t *shownWidth, *shownHeight;
    };
    const Case cases[] = {{u"0", u"0", u"256", u"64"},
                          {u"0", u"32", u"256", u"32"},
                          {u"100", u"33", u"96", u"32"},
                          {u"99999", u"-16", u"4096", u"8"},
                          {u"-5", u"4100", u"8", u"4096"}};
    // Traced through the rows: 100 is cut to 96 and 33 to 32, 99999 and 4100 stop at 4096, and the
    // negative sizes become 8. A reported 0 leaves the stored 256 or 64, for each side on its own.
    for (const Case &c : cases) {
        load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nScrWidth=256\r\nScrHeigth=64\r\n"_s + netKeys() +
             u"actnum=1\r\n[Scr1j1]\r\nname=P\r\nDnum=1\r\n[Scr1j1t1]\r\ntype=5\r\nname=T\r\nleft=16\r\n"
             "with=64\r\ntop=8\r\nheigth=32\r\n"_s);
        selectScreen(1);
        card.params[u'W'] = QString::fromUtf16(c.width);
        card.params[u'H'] = QString::fromUtf16(c.height);
        card.params[u'l'] = u"4"_s; // the library's first scan
        ScrSettingForm->show();
        in<QPushButton>(ScrSettingForm, u"Button6")->setEnabled(true);
        ScrSettingForm->Button6Click();
        const std::string what =
            QString::fromUtf16(c.width).toStdString() + "x" + QString::fromUtf16(c.height).toStdString();
        EXPECT_EQ(in<QLineEdit>(ScrSettingForm, u"EditScrWidth")->text(), QString::fromUtf16(c.shownWidth)) << what;
        EXPECT_EQ(in<QLineEdit>(ScrSettingForm, u"EditScrHeigth")->text(), QString::fromUtf16(c.shownHeight)) << what;
        EXPECT_EQ(key(1, u"ScrWidth"_s), QString::fromUtf16(c.shownWidth)) << what;
        EXPECT_EQ(key(1, u"ScrHeigth"_s), QString::fromUtf16(c.shownHeight)) << what;
        // A size typed below 8 and committed at once is cut too: the areas never shrink below 8.
        in<QLineEdit>(ScrSettingForm, u"EditScrWidth")->setText(u"0"_s);
        ScrSettingForm->Button9Click();
        EXPECT_EQ(key(1, u"ScrWidth"_s), u"8"_s) << what;
        EXPECT_GE(ini().readInteger(u"Scr1j1t1"_s, u"with"_s, 0), 8) << what;
        EXPECT_GE(ini().readInteger(u"Scr1j1t1"_s, u"heigth"_s, 0), 8) << what;
    }
}

// Deleting screen 2 of 3 through F3: the later screen moves down with its scan section, its title
// file takes its new name, the screen groups keep their other screens under their new numbers,
// the deleted screen's files go, and the project reloads.
TEST_F(SettingsWindows, DeletingAScreenRenumbersTheLaterOnesAndReloads)
{
    const QString file =
        load(u"[scrnum]\r\nscrnum=3\r\n[groupnum]\r\ngroupnum=2\r\n"
             "[group1]\r\nname=前后\r\ng1s1=3\r\ngnum=3\r\ng1s2=2\r\ng1s3=1\r\n"
             "[group2]\r\nname=中\r\ng2s1=2\r\ngnum=1\r\n"
             "[Scr1]\r\nname=A\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n[Scan1]\r\nSplit=0\r\n"
             "[Scr2]\r\nname=B\r\nactnum=1\r\n[Scr2j1]\r\nname=Q\r\nDnum=2\r\n"
             "[Scr2j1t1]\r\ntype=5\r\nname=T\r\ndir=字幕211.rtf\r\n"
             "[Scr2j1t2]\r\ntype=2\r\nname=G\r\nNnum=2\r\n[Scr2j1t2n1]\r\ntype=3\r\ndir=b.bmp\r\n"
             "[Scr2j1t2n2]\r\ntype=2\r\ndir=..\\outside.rtf\r\n[Scan2]\r\nSplit=1\r\n"
             "[Scr3]\r\nname=C\r\nactnum=1\r\n[Scr3j1]\r\nname=R\r\nDnum=2\r\n"
             "[Scr3j1t1]\r\ntype=6\r\nname=Time\r\n[Scr3j1t2]\r\ntype=5\r\nname=T2\r\ndir=字幕312.rtf\r\n"
             "[Scan3]\r\nSplit=1\r\n"_s);
    // The files have to exist for the delete to show an effect. outside.rtf is named by the
    // deleted screen but lies above the File folder, and it must survive.
    for (const QString &name :
         {u"p/File/字幕211.rtf"_s, u"p/File/b.bmp"_s, u"p/File/字幕312.rtf"_s, u"p/outside.rtf"_s})
        dir->write(name, "x");
    selectScreen(2);
    // The question about deleting is answered with Ok; the expectation has to stand before the
    // dialog opens.
    prompts.expect(u"是否删除"_s, PromptAnswer::Ok);
    // Runs inside the dialog that NSettingScrClick opens below. ReloadProject is set by the delete
    // and is false again once that call has returned, so it can be checked as set only in here.
    QTimer::singleShot(0, ScrSettingForm, [] {
        EXPECT_EQ(ScrSettingForm->currentScreen(), 2);
        ScrSettingForm->ButDelScrClick();
        EXPECT_TRUE(ScrSettingForm->ReloadProject);
        ScrSettingForm->accept();
    });
    MainForm->NSettingScrClick();
    EXPECT_FALSE(ScrSettingForm->ReloadProject);
    // In group 1 the members 3, 2, 1 become 2, 1: the deleted screen drops out, and the old 3 is
    // now 2. Group 2 loses its only member and stays with gnum=0. The title file 字幕312.rtf is
    // named after screen, program and area, so its dir key becomes 字幕212.rtf.
    EXPECT_EQ(Gbk::decode(fileBytes(file)),
              u"[scrnum]\r\nscrnum=2\r\n[groupnum]\r\ngroupnum=2\r\n"
              "[Scr1]\r\nname=A\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n[Scan1]\r\nSplit=0\r\n"
              "[Scr2]\r\nname=C\r\nactnum=1\r\n[Scan2]\r\nSplit=1\r\n[Scr2j1]\r\nname=R\r\nDnum=2\r\n"
              "[Scr2j1t1]\r\ntype=6\r\nname=Time\r\n[Scr2j1t2]\r\ntype=5\r\nname=T2\r\ndir=字幕212.rtf\r\n"
              "[group1]\r\nname=前后\r\ng1s1=2\r\ngnum=2\r\ng1s2=1\r\n[group2]\r\nname=中\r\ngnum=0\r\n"_s);
    EXPECT_FALSE(QFile::exists(dir->file(u"p/File/字幕211.rtf"_s)));
    EXPECT_FALSE(QFile::exists(dir->file(u"p/File/b.bmp"_s)));
    // The moved screen's file was renamed and not copied: the old name is gone and the new one
    // exists.
    EXPECT_FALSE(QFile::exists(dir->file(u"p/File/字幕312.rtf"_s)));
    EXPECT_TRUE(QFile::exists(dir->file(u"p/File/字幕212.rtf"_s)));
    EXPECT_TRUE(QFile::exists(dir->file(u"p/outside.rtf"_s)));
    // The reloaded tree.
    ASSERT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItem(1)->text(0), u"C"_s);
    // The project's own screen list has to follow the tree.
    EXPECT_EQ(openProject().ListBoxScr.size(), 2);
}

// After a delete the dialog shows the screen its list selects, also when that node was selected
// already, and 确定 with nothing edited leaves the file as the delete left it. Each screen was
// confirmed once before, so the file holds every key 确定 writes.
TEST_F(SettingsWindows, ConfirmRightAfterADeleteChangesNothing)
{
    struct Case {
        int screens, deleted;
        const char16_t *shownName, *shownWidth;
    };
    // When a later screen exists it takes the deleted one's number and is shown; after deleting
    // the last screen, 3 of 3, the one before it is shown.
    const Case cases[] = {{2, 1, u"侧屏", u"128"}, {3, 2, u"屏幕3", u"192"}, {3, 3, u"侧屏", u"128"}};
    const QString screens[] = {u"[Scr1]\r\nname=门口屏\r\nScrWidth=256\r\nScrHeigth=64\r\nBaud=4\r\nCardAddress=2\r\n"
                               "actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s,
                               u"[Scr2]\r\nname=侧屏\r\nScrWidth=128\r\nScrHeigth=32\r\nBaud=1\r\nCardAddress=3\r\n"
                               "scantype=1\r\nactnum=1\r\n[Scr2j1]\r\nname=Q\r\n"_s,
                               u"[Scr3]\r\nname=屏幕3\r\nScrWidth=192\r\nScrHeigth=48\r\nBaud=2\r\nCardAddress=4\r\n"
                               "scantype=2\r\nactnum=1\r\n[Scr3j1]\r\nname=R\r\n"_s};
    const auto confirm = [] { in<QPushButton>(ScrSettingForm, u"Button9")->click(); };
    for (const Case &c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.deleted) + " of " + std::to_string(c.screens));
        QString text = u"[scrnum]\r\nscrnum="_s + QString::number(c.screens) + u"\r\n"_s;
        for (int s = 0; s < c.screens; ++s)
            text += screens[s];
        const QString file = load(text);
        // Opens the dialog once for each screen and confirms it, which writes the keys the short
        // project text lacks. Otherwise the last comparison would fail on keys added by 确定 and not
        // on the delete.
        for (int s = 1; s <= c.screens; ++s) {
            selectScreen(s);
            QTimer::singleShot(0, ScrSettingForm, confirm);
            MainForm->NSettingScrClick();
        }
        const QByteArray confirmed = fileBytes(file);

        selectScreen(c.deleted);
        QByteArray afterDelete;
        QString shownName, shownWidth;
        prompts.expect(u"是否删除"_s, PromptAnswer::Ok);
        // Everything from the delete to the confirmation happens in one opening of the dialog. The
        // bytes are taken between the two clicks, because 确定 is expected to change nothing from
        // there on.
        QTimer::singleShot(0, ScrSettingForm, [&] {
            in<QPushButton>(ScrSettingForm, u"ButDelScr")->click();
            afterDelete = fileBytes(file);
            shownName = in<QLineEdit>(ScrSettingForm, u"EditScrName")->text();
            shownWidth = in<QLineEdit>(ScrSettingForm, u"EditScrWidth")->text();
            confirm();
        });
        MainForm->NSettingScrClick();
        EXPECT_TRUE(prompts.allAnswered());
        // Guards the final comparison: if the delete had done nothing, the two file states would
        // agree as well.
        EXPECT_NE(afterDelete, confirmed);
        EXPECT_EQ(shownName, QString::fromUtf16(c.shownName));
        EXPECT_EQ(shownWidth, QString::fromUtf16(c.shownWidth));
        EXPECT_EQ(Gbk::decode(fileBytes(file)), Gbk::decode(afterDelete));
    }
}

TEST_F(SettingsWindows, ReadingParametersFillsTheDialogAndMatchesTheLibrary)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nFramelength=128\r\n"_s + netKeys() +
         u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    // L16 and l4 are stored as 4 and 2, z8 as move 1 and Z1 as snap 1. Together that is library
    // entry 2, list index 1. The rate 4800 is not one the program knows.
    card.params = {{u'W', u"256"_s},  {u'H', u"64"_s},
                   {u'N', u"门口"_s}, {u'A', u"1"_s},
                   {u'L', u"16"_s},   {u'l', u"4"_s},
                   {u'Z', u"1"_s},    {u'z', u"8"_s},
                   {u'B', u"4800"_s}, {u'c', u"2"_s},
                   {u's', u"1"_s},    {u'M', u"1"_s},
                   {u'V', u"7"_s},    {u'P', QString::number(card.udpPort())}};
    card.model = u"T64KR"_s;
    ScrSettingForm->show();
    in<QPushButton>(ScrSettingForm, u"Button6")->setEnabled(true);
    ScrSettingForm->Button6Click();
    EXPECT_EQ(in<QLabel>(ScrSettingForm, u"Label11")->text(), u"读取参数成功！"_s);
    EXPECT_EQ(in<QLineEdit>(ScrSettingForm, u"EditScrWidth")->text(), u"256"_s);
    EXPECT_EQ(in<QLineEdit>(ScrSettingForm, u"EditScrName")->text(), u"门口"_s);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"ComboBox1")->currentIndex(), 1);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"CombAbcdmode")->currentIndex(), 1);
    EXPECT_EQ(in<QComboBox>(ScrSettingForm, u"ComboBox4")->currentText(), u"T64KR"_s);
    EXPECT_TRUE(in<QPushButton>(ScrSettingForm, u"Button5")->isEnabled());
    EXPECT_EQ(key(1, u"scantype"_s), u"1"_s);
    EXPECT_EQ(key(1, u"ScrWidth"_s), u"256"_s);
    EXPECT_EQ(key(1, u"Framelength"_s), u"128"_s); // kept: the card does not report it
    // The split value s1 goes to the section [Scan1] of the project, numbered after the screen,
    // not to a library entry.
    EXPECT_EQ(ini().readString(u"Scan1"_s, u"Split"_s, {}), u"1"_s);
    // The name read from the card replaces A in the tree and in the summary without a reload.
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItem(0)->text(0), u"门口"_s);
    EXPECT_EQ(in<QLabel>(ProForm, u"Label1")->text(), u"门口"_s); // the property window's summary

    // A scan the library does not hold: Yes appends it as entry 4.
    card.params[u'z'] = u"16"_s;
    prompts.expect(u"未知的扫描方式"_s, PromptAnswer::Yes);
    ScrSettingForm->Button6Click();
    EXPECT_TRUE(prompts.allAnswered());
    const IniFile library(AppDirs::current().writableFile(u"Scan.ini"_s));
    EXPECT_EQ(library.readInteger(u"Scan"_s, u"ScanNum"_s, 0), 4);
    EXPECT_EQ(library.readSectionValues(u"Scan4"_s),
              (QStringList{u"name=未命名4"_s, u"ScanLines=4"_s, u"ScanPlay=2"_s, u"move=2"_s, u"snap=1"_s}));
    auto *list = in<QComboBox>(ScrSettingForm, u"ComboBox1");
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText(), u"4>未命名4"_s);
}

TEST_F(SettingsWindows, WritingParametersStoresTheKeysAndFitsTheAreas)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nScrWidth=256\r\nScrHeigth=64\r\n"_s + netKeys() +
         u"actnum=1\r\n[Scr1j1]\r\nname=P\r\nDnum=1\r\n[Scr1j1t1]\r\ntype=5\r\nname=T\r\nleft=100\r\nwith=150\r\n"
         "top=0\r\nheigth=16\r\n"_s);
    selectScreen(1);
    // A model that is not switched on again after a write, unlike the T64KR used elsewhere.
    card.model = u"T16KR"_s;
    ScrSettingForm->show();
    in<QLineEdit>(ScrSettingForm, u"EditScrWidth")->setText(u"128"_s);
    in<QLineEdit>(ScrSettingForm, u"EditScrName")->setText(u"新名"_s);
    in<QComboBox>(ScrSettingForm, u"ComboBox1")->setCurrentIndex(2);
    // The missing table stops only the code upload. It is the one prompt expected, and the write
    // still ends as a success.
    prompts.expect(u"配置文件Setting.ini丢失！"_s);
    ScrSettingForm->Button5Click();
    EXPECT_EQ(in<QLabel>(ScrSettingForm, u"Label11")->text(), u"修改参数成功！"_s);
    EXPECT_FALSE(in<QPushButton>(ScrSettingForm, u"Button5")->isEnabled());
    EXPECT_EQ(key(1, u"ScrWidth"_s), u"128"_s);
    EXPECT_EQ(key(1, u"scantype"_s), u"2"_s);
    // List index 2 is entry 3 with ScanPlay 4. The project keeps the 4, while the card receives 1
    // << 4 = 16, as checked below.
    EXPECT_EQ(key(1, u"ScanPlay"_s), u"4"_s);
    EXPECT_EQ(key(1, u"name"_s), u"新名"_s);
    // The area was 150 wide at 100 on a screen that is now 128 wide: the width is cut to 128,
    // which leaves only 0 for the left edge.
    EXPECT_EQ(ini().readString(u"Scr1j1t1"_s, u"with"_s, {}), u"128"_s);
    EXPECT_EQ(ini().readString(u"Scr1j1t1"_s, u"left"_s, {}), u"0"_s);
    EXPECT_EQ(card.params.value(u'W'), u"128"_s);
    EXPECT_EQ(card.params.value(u'l'), u"16"_s);
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItem(0)->text(0), u"新名"_s);
    // 确定 stores without card traffic and closes.
    card.received.clear();
    in<QLineEdit>(ScrSettingForm, u"EditScrHeigth")->setText(u"32"_s);
    ScrSettingForm->Button9Click();
    EXPECT_FALSE(ScrSettingForm->isVisible());
    EXPECT_EQ(key(1, u"ScrHeigth"_s), u"32"_s);
    EXPECT_TRUE(card.received.isEmpty());
}

TEST_F(SettingsWindows, ScanLibraryPickEditAndDelete)
{
    // Screen 2 uses the entry that is deleted below, screen 3 the list item behind it.
    load(u"[scrnum]\r\nscrnum=3\r\n[Scr1]\r\nname=A\r\nScrColor=1\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"
         "[Scr2]\r\nname=B\r\nscantype=3\r\nactnum=1\r\n[Scr2j1]\r\nname=Q\r\n"
         "[Scr3]\r\nname=C\r\nscantype=4\r\nactnum=1\r\n[Scr3j1]\r\nname=R\r\n"_s);
    selectScreen(1);
    ScrSettingForm->show();
    auto *list = in<QComboBox>(ScrSettingForm, u"ComboBox1");
    list->setCurrentIndex(2);
    ScrSettingForm->ComboBox1Change();
    EXPECT_EQ(in<QLabel>(ScrSettingForm, u"Label13")->text(), u"硬件上的DATA跳线帽拔掉,STR正向"_s);
    EXPECT_EQ(key(1, u"ScanPlay"_s), u"4"_s);
    list->setCurrentIndex(0);
    ScrSettingForm->ComboBox1Change();
    // Picking the single-colour entry moves the colour choice too, from the stored 1 to 0.
    EXPECT_EQ(ScrSettingForm->CombScrColor->currentIndex(), 0);
    // The custom item only opens the editor.
    list->setCurrentIndex(3);
    ScrSettingForm->ComboBox1Change();
    EXPECT_TRUE(Scantype->isVisible());
    // The stored index is still the 0 of the pick before: the custom item itself is not stored as
    // a scan type.
    EXPECT_EQ(key(1, u"scantype"_s), u"0"_s);
    in<QLineEdit>(Scantype, u"ed_name")->setText(u"新扫描"_s);
    in<QComboBox>(Scantype, u"ComboBox5")->setCurrentIndex(1);
    Scantype->Button1Click();
    EXPECT_FALSE(Scantype->isVisible());
    // Four entries and the custom item. Saving in the editor also selects the new entry in the
    // dialog behind it.
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentText(), u"4>新扫描"_s);
    // Protected entries stay; entry 4 goes.
    list->setCurrentIndex(1);
    prompts.expect(u"不能删除该扫描方式"_s);
    ScrSettingForm->Button7Click();
    // Index 3 is now the new entry 4 and no longer the custom item. No prompt is expected for it,
    // so the delete runs without a question.
    list->setCurrentIndex(3);
    ScrSettingForm->Button7Click();
    // Adding and deleting an entry must leave the library byte for byte as it was, ScanNum
    // included.
    EXPECT_EQ(fileBytes(AppDirs::current().writableFile(u"Scan.ini"_s)), Gbk::encode(Library));
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentIndex(), 0);
    // The screens follow: the deleted entry's screen chooses none, the later index moves down.
    EXPECT_EQ(key(1, u"scantype"_s), u"0"_s);
    // Screen 2 used index 3, the deleted entry, and now has -1. Screen 3 had 4 and moves down to
    // 3, and screen 1 lies below the deleted index and keeps its 0.
    EXPECT_EQ(key(2, u"scantype"_s), u"-1"_s);
    EXPECT_EQ(key(3, u"scantype"_s), u"3"_s);
}

TEST_F(SettingsWindows, ScanDetectionSendsTheTickedFamiliesCandidatesInOrder)
{
    QString families;
    // A candidate's section name is its family digit followed by its number: Scan81 to Scan85, and
    // Scan11 to Scan110 below. The values change with i, so the order of the blocks sent can be
    // recognised from their contents.
    for (int i = 1; i <= 5; ++i)
        families += u"[Scan8"_s + QString::number(i) + u"]\r\nbeizhu=八"_s + QString::number(i) +
                    u"\r\nScanLines=3\r\nScanPlay=3\r\nmove="_s + QString::number(i % 3) + u"\r\nsnap=0\r\n"_s;
    for (int i = 1; i <= 10; ++i)
        families += u"[Scan1"_s + QString::number(i) + u"]\r\nbeizhu=静"_s + QString::number(i) + u"\r\nScanLines="_s +
                    QString::number(i % 5) + u"\r\nScanPlay=0\r\nmove=0\r\nsnap=1\r\n"_s;
    dir->write(u"Scan.ini"_s, Gbk::encode(Library + families));
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\n"_s + netKeys() + u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    ScrSettingForm->show();
    int reads = 0, tests = 0;
    // The two callbacks are replaced by counters, so the detection runs without the dialog's own
    // read and test screen; both are expected exactly once.
    detection->ReadParams = [&] { ++reads; };
    detection->SendTestScreen = [&] { ++tests; };
    ScrSettingForm->Button4Click();
    EXPECT_TRUE(ScrSettingForm->DetectionOpen);
    in<QCheckBox>(detection, u"CheckBox1")->click(); // off
    in<QCheckBox>(detection, u"CheckBox2")->click();
    in<QCheckBox>(detection, u"CheckBox5")->click();
    // Five candidates of family 8 and ten of family 1, once the family ticked at the start has
    // been switched off.
    EXPECT_EQ(in<QListWidget>(detection, u"ListBox2")->count(), 15);
    // The step timers run at their real 5 s, and the test fires each step itself: the steps
    // follow one another without waiting on the clock.
    LinkTiming::instance().setScale(1.0);
    const QList<QTimer *> steps = {detection->Timer16, detection->Timer8, detection->Timer4, detection->Timer2,
                                   detection->Timer11};
    // Fires the first step timer that is active. It returns false when none is, which the loop's
    // ASSERT reports as a detection that stopped before its end.
    const auto fireStep = [&] {
        for (QTimer *t : steps)
            if (t->isActive())
                return QMetaObject::invokeMethod(t, "timeout");
        return false;
    };
    auto *start = in<QPushButton>(detection, u"Button6");
    start->click();
    EXPECT_EQ(start->text(), u"确定"_s);
    // The button's text tells when the detection is over. The limit of 100 keeps a detection that
    // never ends from hanging the test; 15 candidates need far fewer steps.
    for (int fired = 0; start->text() != u"开始"_s && fired < 100; ++fired)
        ASSERT_TRUE(fireStep()) << fired;
    EXPECT_EQ(start->text(), u"开始"_s);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(tests, 1);
    const QList<QByteArray> blocks = card.dataOf(10);
    ASSERT_EQ(blocks.size(), 15);
    // Family 8 goes out first. z is 1 << (move + 2) with the moves 1, 2, 0, 1, 2, so the five
    // blocks carry z8, z16, z4, z8 and z16.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(blocks[i].contains(",L8,l8,Z0,z" + QByteArray::number(1 << ((i + 1) % 3 + 2)) + ","))
            << blocks[i].toStdString();
    // The lines exponent runs 1, 2, 3, 4, 0 and repeats, which gives L2, L4, L8, L16 and L1.
    // ScanPlay 0 is sent as l1, since 1 << 0 is 1.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(blocks[5 + i].contains(",L" + QByteArray::number(1 << ((i + 1) % 5)) + ",l1,Z1,"))
            << blocks[5 + i].toStdString();
    // The remark of the last candidate sent stays visible after the end.
    EXPECT_EQ(in<QPlainTextEdit>(detection, u"Memo1")->toPlainText(), u"静10"_s);

    // Closing the window stops a running detection: no step timer is left to send another block.
    start->click();
    EXPECT_TRUE(detection->running());
    detection->close();
    EXPECT_FALSE(detection->running());
    EXPECT_FALSE(ScrSettingForm->DetectionOpen);
    for (QTimer *step : steps)
        EXPECT_FALSE(step->isActive()) << step->objectName().toStdString();
    // The block count is taken after the close and compared again after a number of event passes,
    // so a block sent late would be noticed.
    const qsizetype sent = card.dataOf(10).size();
    for (int pass = 0; pass < LinkTiming::DefaultPasses; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(card.dataOf(10).size(), sent);
}

TEST_F(SettingsWindows, NetworkSettingsWriteTheNetworkBlockAndTheProject)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\n"_s + netKeys() + u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    ScrSettingForm->show();
    Form2->show();
    EXPECT_TRUE(ScrSettingForm->NetSettingsOpen);
    auto *mac = in<QLineEdit>(Form2, u"Edit5");
    // Typed as the user types (the edit's starting text is never sent).
    auto type = [mac](const QString &text) {
        mac->selectAll();
        mac->insert(text);
    };
    // A MAC that is no MAC is refused and the window stays usable.
    type(u"1E-23-F3"_s);
    // Three groups are too few for a MAC. The refusal comes before any traffic, as the empty
    // request list shows.
    prompts.expect(u"MAC"_s);
    Form2->Button1Click();
    EXPECT_TRUE(in<QPushButton>(Form2, u"Button1")->isEnabled());
    EXPECT_TRUE(card.received.isEmpty());

    type(u"1E-23-F3-92-00-1C"_s);
    const QString port = QString::number(card.udpPort());
    in<QLineEdit>(Form2, u"Edit2")->setText(port);
    prompts.expect(u"修改成功！"_s);
    Form2->Button1Click();
    EXPECT_TRUE(prompts.allAnswered());
    // The MAC goes out on its own as command 0: an M, three decimal digits for each byte and a
    // closing comma.
    EXPECT_EQ(card.dataOf(0), QList<QByteArray>{"M030035243146000028,"});
    const QList<QByteArray> block = card.dataOf(10);
    ASSERT_EQ(block.size(), 1);
    EXPECT_EQ(block[0], ",P" + port.toLatin1() + ",G192168001001,n255255255000");
    EXPECT_EQ(card.count(8), 2); // after the MAC and after the block
    EXPECT_EQ(key(1, u"Port"_s), port);
    // The port is stored in the project and also put into the settings dialog, which stays open
    // behind this window. Otherwise a later 确定 there would store its old port again.
    EXPECT_EQ(ScrSettingForm->Edit3->text(), port);
    EXPECT_EQ(key(1, u"IP"_s), card.udpAddress());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(ScrSettingForm->NetSettingsOpen);
    // Fills the edit with a generated MAC, which has to be in the form that MacDigits accepts.
    Form2->Button2Click();
    EXPECT_TRUE(MacAddress::MacDigits(mac->text()).has_value());
}

// 修改 with the edit's starting MAC sends no MAC (it is every new card's); a MAC the card does not
// take ends in 修改失败！ though the network block went through.
TEST_F(SettingsWindows, NetworkSettingsSendOnlyAChosenMacAndReportItsFailure)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\n"_s + netKeys() + u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    ScrSettingForm->show();
    // A fresh window in place of the shared one: the edit holds its starting text.
    TForm2 *const shared = Form2;
    TForm2 fresh;
    Form2 = &fresh;
    // Declared after fresh, so it runs first on leaving the test: Form2 points to the shared
    // window again before the local one is destroyed, also when an ASSERT ends the test early.
    const auto restore = qScopeGuard([shared] { Form2 = shared; });
    Form2->show();
    in<QLineEdit>(Form2, u"Edit2")->setText(QString::number(card.udpPort()));
    prompts.expect(u"修改成功！"_s);
    Form2->Button1Click();
    EXPECT_TRUE(prompts.allAnswered());
    // Lets the card take requests still waiting on its socket. Without it the count of 0 for the
    // MAC could merely mean that the request had not been read yet.
    card.takeWaiting();
    EXPECT_EQ(card.count(0), 0);
    EXPECT_EQ(card.count(10), 1);

    Form2->show();
    Form2->Button2Click(); // generated: it goes
    card.setBehaviour(0, FakeCard::Behaviour::Refuse);
    // Two prompts in this order: first the one about the MAC, then the result of the whole change.
    // The window stays open with its button enabled, so the user can try again.
    prompts.expect(u"修改MAC地址失败！"_s).expect(u"修改失败！"_s);
    Form2->Button1Click();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(in<QPushButton>(Form2, u"Button1")->isEnabled());
    Form2->reject();
}

TEST_F(SettingsWindows, ModelDescriptionsAndTheModelWindow)
{
    load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\n"_s + netKeys() + u"actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
    selectScreen(1);
    ScrSettingForm->show();
    auto *models = in<QComboBox>(ScrSettingForm, u"ComboBox4");
    auto *memo = in<QPlainTextEdit>(ScrSettingForm, u"Memo1");
    EXPECT_EQ(models->count(), 23);
    // Changing the index is enough to update the description and the summary; no handler is called
    // by hand here.
    models->setCurrentIndex(0);
    EXPECT_EQ(memo->toPlainText(),
              u"T16KR单色1.6万点，双色0.8万点，最大宽度1024，最大高度64。自由分区，支持串口通讯。"_s);
    models->setCurrentIndex(models->findText(u"V16KP"_s));
    EXPECT_EQ(memo->toPlainText(),
              u"V16KP 单色1.6万点，双色0.8万点，最大宽度1024，最大高度64。自由分区，支持串口通讯。"_s);
    EXPECT_EQ(in<QLabel>(ProForm, u"Label12")->text(), u"V16KP"_s); // the summary names the model chosen
    // The last of the 23 items, the unknown model.
    models->setCurrentIndex(22);
    EXPECT_EQ(memo->toPlainText(), u"未知型号卡，请升级软件至新版本。"_s);
    EXPECT_EQ(in<QLabel>(ProForm, u"Label12")->text(), u"未知型号"_s);
    ScrSettingForm->reject();

    // 请求型号: the model window shows the reply.
    card.model = u"T32KP"_s;
    card.typeCode = u"3851"_s;
    QStringList shown;
    QTimer closer;
    // Looks for the window every 5 ms, because N9Click does not return before it is closed. The
    // labels are read before the click that closes it, and shown stays empty if the window never
    // appeared.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!Form_Type->isVisible())
            return;
        shown = {Form_Type->findChild<QLabel *>(u"Label4"_s)->text(),
                 Form_Type->findChild<QLabel *>(u"Label8"_s)->text()};
        Form_Type->findChild<QPushButton *>(u"Button1"_s)->click();
    });
    closer.start(5);
    MainForm->N9Click();
    EXPECT_EQ(shown, (QStringList{u"T32KP"_s, u"3851"_s}));
    // The type code from the reply is also kept in the settings dialog.
    EXPECT_EQ(ScrSettingForm->CardType, u"3851"_s);
}

} // namespace

namespace {

// 自动检测 over pseudo-terminals: an empty COM1, a card on COM3 at 19200 baud.
class CardDetection : public SettingsWindows {
protected:
    void SetUp() override
    {
        // The base class comes first, because it sets an empty port list; each test then names the
        // ports of its own search.
        SettingsWindows::SetUp();
        ASSERT_TRUE(empty.openPty());
        ASSERT_TRUE(found.openPty());
        empty.setBehaviour(1, FakeCard::Behaviour::Silent);
        found.lineSpeed = 19200;
        found.address = 7;
        found.params = {{u'L', u"16"_s}, {u'l', u"4"_s}, {u'Z', u"0"_s}, {u'z', u"8"_s}};
        SerialPortMap::setDevice(1, empty.ptyDevice());
        SerialPortMap::setDevice(3, found.ptyDevice());
        // COM2 is an ordinary file, so opening it as a serial port fails. Only a test that puts 2
        // into its port list meets it.
        SerialPortMap::setDevice(2, dir->write(u"notaport"_s, "x"));
        // The stored link is COM1, as Comm counts from 0, at index 4, which is 115200, with
        // address 2. These are the keys a search without success has to put back.
        load(u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nComm=0\r\nBaud=4\r\nCardAddress=2\r\nDalyTime=5\r\n"
             "actnum=1\r\n[Scr1j1]\r\nname=P\r\n"_s);
        selectScreen(1);
    }
    void TearDown() override
    {
        // The device names are global, so they are removed before the cards behind them are
        // destroyed with the test.
        for (int k = 1; k <= 3; ++k)
            SerialPortMap::setDevice(k, {});
        SettingsWindows::TearDown();
    }
    // The model queries the empty card was sent.
    int emptyAttempts() const { return empty.count(1); }

    FakeCard empty;
    FakeCard found;
};

TEST_F(CardDetection, FindsTheCardOnAnotherPortAtAnotherRate)
{
    SerialPortMap::setPortList(QList<int>{1, 3});
    ScrSettingForm->show();
    prompts.expect(u"检测成功！"_s);
    ScrSettingForm->Button1Click();
    EXPECT_TRUE(prompts.allAnswered());
    // Phase 1 at the stored 115200, then every rate on COM1.
    EXPECT_EQ(emptyAttempts(), 6);
    // 115200, 57600 and 38400 never reach the card; 19200 does.
    EXPECT_EQ(found.dataOf(1).first(), "P,D,V,p,");
    // Comm 2 is COM3 and Baud 1 is 19200, both counted from 0, while the address 7 is stored as
    // the card gave it.
    EXPECT_EQ(key(1, u"Comm"_s), u"2"_s);
    EXPECT_EQ(key(1, u"Baud"_s), u"1"_s);
    EXPECT_EQ(key(1, u"CardAddress"_s), u"7"_s);
    EXPECT_EQ(ScrSettingForm->CombAddress->currentText(), u"7"_s);
    EXPECT_EQ(ScrSettingForm->CombComm->currentText(), u"COM3"_s);
    EXPECT_EQ(in<QPushButton>(ScrSettingForm, u"Button1")->text(), u"自动检测"_s);
    EXPECT_EQ(in<QLabel>(ScrSettingForm, u"Label11")->text(), u"读取参数成功！"_s);
}

TEST_F(CardDetection, AnUnopenablePortEndsTheSearchAndTheKeysComeBack)
{
    // COM2 lies between the silent port and the card's. The search ends there, so the card on COM3
    // is never asked and the stored link comes back.
    SerialPortMap::setPortList(QList<int>{1, 2, 3});
    ScrSettingForm->show();
    prompts.expect(u"串口被占用或串口不可用!"_s);
    ScrSettingForm->Button1Click();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(found.received.isEmpty());
    EXPECT_EQ(key(1, u"Comm"_s), u"0"_s);
    EXPECT_EQ(key(1, u"Baud"_s), u"4"_s);
    EXPECT_EQ(key(1, u"CardAddress"_s), u"2"_s);
    EXPECT_TRUE(in<QPushButton>(ScrSettingForm, u"Button6")->isEnabled());
}

TEST_F(CardDetection, NothingFoundOrCancelledPutsTheKeysBack)
{
    SerialPortMap::setPortList(QList<int>{1});
    ScrSettingForm->show();
    prompts.expect(u"检测失败！"_s);
    ScrSettingForm->Button1Click();
    EXPECT_TRUE(prompts.allAnswered());
    // With one port the search costs six queries. The counter is not reset, so the second search
    // below goes on from 6.
    EXPECT_EQ(emptyAttempts(), 6);
    EXPECT_EQ(key(1, u"CardAddress"_s), u"2"_s);
    EXPECT_EQ(key(1, u"Baud"_s), u"4"_s);

    // 取消 while the second phase-2 attempt waits: the search ends before the next one.
    SerialPortMap::setPortList(QList<int>{1, 3});
    QObject::connect(&empty, &FakeCard::requestTaken, ScrSettingForm, [this] {
        // The seventh query is the first phase of the new search, so the ninth is the second
        // attempt of its second phase. The button that started the search is clicked again from
        // inside it and then acts as 取消.
        if (emptyAttempts() == 9)
            ScrSettingForm->Button1Click();
    });
    ScrSettingForm->Button1Click();
    // No tenth query follows and COM3 is not opened: the search checks for the cancel before it
    // starts another attempt.
    EXPECT_EQ(emptyAttempts(), 9);
    EXPECT_TRUE(found.received.isEmpty());
    EXPECT_EQ(in<QLabel>(ScrSettingForm, u"Label8")->text(), u"已停止自动检测！"_s);
    EXPECT_EQ(key(1, u"CardAddress"_s), u"2"_s);
    EXPECT_EQ(key(1, u"Comm"_s), u"0"_s);
}

} // namespace
