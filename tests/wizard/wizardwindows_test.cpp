// The quick-start wizard as a user drives it: its four steps and size inputs, 快速导航 from the main
// window, 发送并保存 and the screen it adds to the project, and the preview with its thread.

#include "app/startup.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "userinput.h"
#include "fakecard_programs.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "screen/areaimage.h"
#include "scriptedprompts.h"
#include "settings/tscrsettingform.h"
#include "shell/languageinuse.h"
#include "shell/shortcutkeys.h"
#include "tempdir.h"
#include "wizard/scanwalk.h"
#include "wizard/tform5.h"
#include "wizard/tform6.h"
#include "wizard/tmythread.h"
#include "wizard/wizardhost.h"
#include "wizard/wizardlink.h"
#include <QComboBox>
#include <QEventLoop>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs events until done() or a generous bound (a thread's frames arrive by queued signal).
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return done();
}

const QString TwoScreens =
    u"[scrnum]\r\nscrnum=2\r\n"
    "[Scr]\r\nComm=2\r\n"
    "[Scr1]\r\nname=甲\r\nactnum=3\r\n[Scr1j1]\r\nname=A\r\n[Scr1j2]\r\nname=B\r\n[Scr1j3]\r\nname=C\r\n"
    "[Scr2]\r\nname=乙\r\nactnum=2\r\n[Scr2j1]\r\nname=D\r\n[Scr2j2]\r\nname=E\r\n"_s;

// The wizard's controls by their names.
struct WizardControls {
    QPushButton *Button10 = nullptr;
    QPushButton *Button12 = nullptr;
    QPushButton *Button13 = nullptr;
    QPushButton *Button14 = nullptr;
    QPushButton *Button15 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button9 = nullptr;
    QLineEdit *Delay_time = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QProgressBar *ProgressBar3 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton12 = nullptr;
    QRadioButton *RadioButton14 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    QRadioButton *RadioButton6 = nullptr;
    QRadioButton *RadioButton7 = nullptr;
    template <typename W> static W *find(const char16_t *name)
    {
        W *w = Form5->findChild<W *>(QString::fromUtf16(name));
        EXPECT_NE(w, nullptr) << QString::fromUtf16(name).toStdString();
        return w;
    }
    void fill()
    {
        Button10 = find<QPushButton>(u"Button10");
        Button12 = find<QPushButton>(u"Button12");
        Button13 = find<QPushButton>(u"Button13");
        Button14 = find<QPushButton>(u"Button14");
        Button15 = find<QPushButton>(u"Button15");
        Button2 = find<QPushButton>(u"Button2");
        Button3 = find<QPushButton>(u"Button3");
        Button4 = find<QPushButton>(u"Button4");
        Button5 = find<QPushButton>(u"Button5");
        Button9 = find<QPushButton>(u"Button9");
        Delay_time = find<QLineEdit>(u"Delay_time");
        Edit1 = find<QLineEdit>(u"Edit1");
        Edit2 = find<QLineEdit>(u"Edit2");
        Edit3 = find<QLineEdit>(u"Edit3");
        Edit4 = find<QLineEdit>(u"Edit4");
        Edit6 = find<QLineEdit>(u"Edit6");
        Edit7 = find<QLineEdit>(u"Edit7");
        Edit8 = find<QLineEdit>(u"Edit8");
        Edit9 = find<QLineEdit>(u"Edit9");
        Panel1 = find<QFrame>(u"Panel1");
        Panel2 = find<QFrame>(u"Panel2");
        Panel3 = find<QFrame>(u"Panel3");
        Panel4 = find<QFrame>(u"Panel4");
        ProgressBar3 = find<QProgressBar>(u"ProgressBar3");
        RadioButton1 = find<QRadioButton>(u"RadioButton1");
        RadioButton12 = find<QRadioButton>(u"RadioButton12");
        RadioButton14 = find<QRadioButton>(u"RadioButton14");
        RadioButton2 = find<QRadioButton>(u"RadioButton2");
        RadioButton3 = find<QRadioButton>(u"RadioButton3");
        RadioButton5 = find<QRadioButton>(u"RadioButton5");
        RadioButton6 = find<QRadioButton>(u"RadioButton6");
        RadioButton7 = find<QRadioButton>(u"RadioButton7");
    }
};

} // namespace

class WizardWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        // The template pictures that ship beside the program.
        QDir().mkpath(dir->file(u"Configuration Files/Image"_s));
        for (int m = 1; m <= 8; ++m) {
            QImage picture(16, 8, QImage::Format_RGB32);
            picture.fill(QColor(m * 30, 0, 0));
            picture.save(dir->file(u"Configuration Files/Image/M"_s + QString::number(m) + u".jpg"_s));
        }
        Startup::createWindows();
    }
    static void TearDownTestSuite()
    {
        Startup::destroyWindows();
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        LinkTiming::instance().useEventPasses();
        saved = Form5->sendSteps();
        // The card search that opening starts is left out unless a test asks for it.
        Form5->sendSteps().StartSearch = [] {};
        controls.fill();
    }
    void TearDown() override
    {
        Form5->sendSteps() = saved;
        if (Form5->isVisible())
            Form5->reject();
        LinkTiming::instance().useEventPasses(0);
        LinkTiming::instance().setScale(1.0);
        LinkTiming::instance().clearWaits();
    }
    QString load(const QString &text)
    {
        const QString file = dir->write(u"p/Project.ini"_s, Gbk::encode(text));
        TreeVForm->clearTree();
        ScrSettingForm->TreeVScrSet->clear();
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, file);
        MainForm->LoadProject(file);
        openProject().ProjectLoaded = true;
        return file;
    }
    // The wizard's program file as the template preparation leaves it for template 3.2 at 128 x 32.
    void writeWizardTemplate32()
    {
        IniFile &w = *Form5->WizardIni;
        const QString rows[][2] = {{u"Scan1"_s, u"left=32,top=0,width=96,height=16,ScrWay=1"_s},
                                   {u"Scan2"_s, u"left=32,top=16,width=96,height=16,ScrWay=3"_s},
                                   {u"Scan3"_s, u"left=0,top=0,sjwidth=32,sjheight=32,font=8"_s}};
        for (const auto &row : rows) {
            for (const QString &pair : row[1].split(u','))
                w.writeInteger(row[0], pair.section(u'=', 0, 0), pair.section(u'=', 1).toInt());
        }
        dir->write(u"Configuration Files/Image/字幕1.rtf"_s, "{\\rtf1 fixed}");
        dir->write(u"Configuration Files/Image/字幕2.rtf"_s, "{\\rtf1 scroll}");
    }
    // Steps that all succeed, counting their calls.
    TForm5::SendSteps countingSteps(QStringList &calls)
    {
        TForm5::SendSteps s;
        s.PrepareTemplate = [&calls] { calls << u"template"_s; };
        s.PrepareSend = [&calls] {
            calls << u"prepare"_s;
            return true;
        };
        s.ScreenOff = [&calls] {
            calls << u"off"_s;
            return true;
        };
        s.ClearPrograms = [&calls] {
            calls << u"clear"_s;
            return true;
        };
        s.ConfigureCard = [&calls] {
            calls << u"configure"_s;
            return true;
        };
        s.SendWizardAndShow = [&calls] {
            calls << u"send"_s;
            return true;
        };
        s.CloseCommPort = [&calls] { calls << u"close"_s; };
        s.DeactivateUdp = [&calls] { calls << u"udp off"_s; };
        return s;
    }

    static TempDir *dir;
    TForm5::SendSteps saved;
    WizardControls controls;
    WizardControls *form = &controls;
    ScriptedPrompts prompts;
};

TempDir *WizardWindows::dir = nullptr;

// Opening shows step 1 and starts the search by itself; the step buttons move between the panels
// with their captions, and the board choice sets the scan values.
TEST_F(WizardWindows, StepsMoveWithTheirCaptionsAndValues)
{
    int searches = 0;
    Form5->sendSteps().StartSearch = [&searches] { ++searches; };
    for (int round = 1; round <= 2; ++round) {
        form->Delay_time->setText(u"1"_s);
        Form5->show();
        EXPECT_EQ(Form5->windowTitle(), u"第一步：建立连接"_s);
        EXPECT_EQ(form->Delay_time->text(), u"15"_s);
        EXPECT_TRUE(form->Panel1->isVisible());
        EXPECT_FALSE(form->Panel4->isVisible());
        EXPECT_TRUE(runUntil([&] { return searches == round; }));
        form->Button2->click();
        EXPECT_TRUE(form->Panel2->isVisible());
        form->Button4->click();
        EXPECT_EQ(Form5->windowTitle(), u"第一步:建立连接"_s);
        Form5->reject();
    }
    Form5->show();
    form->Button2->click();
    EXPECT_EQ(Form5->windowTitle(), u"第二步:确定单元板型号"_s);
    EXPECT_TRUE(form->RadioButton3->isEnabled());
    form->Button5->click();
    EXPECT_EQ(Form5->windowTitle(), u"第三步:输入屏体尺寸"_s);
    EXPECT_EQ(QList<int>({Form5->ScanLines, Form5->ScanPlay, Form5->ScanSnap, Form5->ScanMove}),
              QList<int>({4, 2, 1, 1}));
    Form5->WizardIni->writeInteger(u"Scan1"_s, u"width"_s, 7);
    Form5->ScreenWidth = 128;
    form->Button9->click();
    EXPECT_EQ(Form5->windowTitle(), u"第二步:选择单元板类型"_s);
    EXPECT_EQ(QSize(Form5->ScreenWidth, Form5->ScreenHeight), QSize(64, 32));
    EXPECT_EQ(Form5->WizardIni->readInteger(u"Scan1"_s, u"width"_s, 0), 64);
    form->RadioButton2->setChecked(true);
    form->Button5->click();
    EXPECT_EQ(QList<int>({Form5->ScanLines, Form5->ScanPlay, Form5->ScanSnap, Form5->ScanMove}),
              QList<int>({4, 4, 1, 1}));
    // Boards of 64 x 32: two across, one down.
    form->RadioButton5->click();
    EXPECT_TRUE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->Edit3->isEnabled());
    form->Edit1->setText(u"2"_s);
    form->Edit2->setText(u"1"_s);
    form->Button10->click();
    EXPECT_EQ(Form5->windowTitle(), u"第四步:编辑内容"_s);
    EXPECT_TRUE(form->Panel4->isVisible());
    EXPECT_EQ(QSize(Form5->ScreenWidth, Form5->ScreenHeight), QSize(128, 32));
    form->Button14->click();
    EXPECT_TRUE(form->Panel3->isVisible());
    EXPECT_TRUE(Form5->PicturePath.endsWith(u"/Image/1.bmp"_s));
    form->RadioButton6->click();
    form->RadioButton1->setChecked(true);
    // The network link: no automatic scan.
    form->Button9->click();
    form->Button4->click();
    form->RadioButton12->click();
    EXPECT_TRUE(form->Edit8->isEnabled());
    form->Button2->click();
    EXPECT_FALSE(form->RadioButton3->isEnabled());
    form->Button4->click();
    form->RadioButton7->click();
    EXPECT_FALSE(form->Edit8->isEnabled());
}

// The width and height fields: typed keys filtered, leaving the field rounds to 8 within the range,
// a text that is no number gets the conversion message and stays.
TEST_F(WizardWindows, SizeFieldsRoundAndHoldTheirRange)
{
    Form5->show();
    form->Button2->click();
    form->Button5->click();
    form->RadioButton6->click();
    form->Edit3->setText(u"64"_s);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(form->Edit3, &press);
    EXPECT_EQ(form->Edit3->text(), u"64"_s);
    const struct {
        QLineEdit *edit;
        QString typed, left;
    } cases[] = {{form->Edit3, u"7"_s, u"32"_s},      {form->Edit3, u"2047"_s, u"2040"_s},
                 {form->Edit3, u"2048"_s, u"2048"_s}, {form->Edit3, u"9999"_s, u"2048"_s},
                 {form->Edit4, u"7"_s, u"16"_s},      {form->Edit4, u"37"_s, u"32"_s}};
    for (const auto &c : cases) {
        c.edit->setText(c.typed);
        c.edit == form->Edit3 ? Form5->Edit3Exit() : Form5->Edit4Exit();
        EXPECT_EQ(c.edit->text(), c.left) << c.typed.toStdString();
    }
    prompts.expect(u"不是有效的整数值"_s);
    form->Edit3->setText(u"12."_s);
    Form5->Edit3Exit();
    EXPECT_EQ(form->Edit3->text(), u"12."_s);
    EXPECT_TRUE(prompts.allAnswered());
    // Step 4 is not entered with a size that is no number.
    prompts.expect(u"不是有效的整数值"_s);
    form->Button10->click();
    EXPECT_TRUE(form->Panel3->isVisible());
    form->Edit3->setText(u"128"_s);
    form->Edit4->setText(u"7"_s);
    form->Button10->click();
    EXPECT_EQ(QSize(Form5->ScreenWidth, Form5->ScreenHeight), QSize(128, 16));
}

// A size being typed stays as typed while another window holds the focus for a while: the
// user comes back to "1", types on, and Tab rounds what they typed by the rule of that field
// (the width 130 to 128, the height 19 to 16).
TEST_F(WizardWindows, ASizeBeingTypedStaysAsTypedWhileAnotherWindowHoldsTheFocus)
{
    Form5->show();
    form->Button2->click();
    form->Button5->click();
    form->RadioButton6->click();
    Form5->activateWindow();
    QApplication::processEvents();
    const struct {
        QLineEdit *edit;
        QString typedOn, left;
    } cases[] = {{form->Edit3, u"30\t"_s, u"128"_s}, {form->Edit4, u"9\t"_s, u"16"_s}};
    for (const auto &c : cases) {
        QLineEdit *edit = c.edit;
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        typeKeys(edit, u"1"_s);
        focusElsewhereAndBack(Form5, [edit] { EXPECT_EQ(edit->text(), u"1"_s); });
        ASSERT_TRUE(edit->hasFocus());
        typeKeys(edit, c.typedOn);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), c.left);
    }
}

// 快速导航: nothing without an open project; with one, the first screen selected and the wizard modal.
// A wizard made at start-up has not read its template pictures nor dressed its step panels yet:
// both come with its first opening, and the opened wizard looks as it always did.
TEST_F(WizardWindows, TemplatePicturesAndPanelColoursComeWithTheFirstOpening)
{
    TForm5 wizard;
    wizard.sendSteps().StartSearch = [] {};
    auto *thumbnail = wizard.findChild<QLabel *>(u"Image3"_s);
    auto *panel = wizard.findChild<QFrame *>(u"Panel1"_s);
    auto *title = wizard.findChild<QLabel *>(u"Image10"_s);
    ASSERT_TRUE(thumbnail && panel && title);
    EXPECT_TRUE(thumbnail->pixmap().isNull());
    EXPECT_TRUE(panel->styleSheet().isEmpty());
    EXPECT_TRUE(title->styleSheet().isEmpty());
    wizard.show();
    // The third template's picture (red 90, stored as a JPEG).
    const QImage picture = thumbnail->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(16, 8));
    EXPECT_NEAR(picture.pixelColor(8, 4).red(), 90, 4);
    // The blue title bar in white letters over a white panel.
    EXPECT_EQ(title->grab().toImage().pixelColor(2, title->height() / 2), QColor(0x1f, 0x5f, 0xa8));
    EXPECT_EQ(title->font().pixelSize(), 20);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(panel->grab().toImage().pixelColor(panel->width() - 2, panel->height() - 2), QColor(Qt::white));
    wizard.reject();
}

TEST_F(WizardWindows, QuickStartButtonOpensTheWizardOnTheFirstScreen)
{
    load(TwoScreens);
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(1)->child(1));
    openProject().ProjectLoaded = false;
    MainForm->ToolButton1Click();
    EXPECT_FALSE(Form5->isVisible());

    openProject().ProjectLoaded = true;
    bool modal = false;
    QTreeWidgetItem *selected = nullptr;
    Form5->sendSteps().StartSearch = [] {};
    QTimer::singleShot(0, Form5, [&] {
        modal = Form5->isVisible() && Form5->isModal();
        selected = TreeVForm->TreeView1->currentItem();
        form->Button3->click();
    });
    MainForm->ToolButton1Click();
    EXPECT_TRUE(modal);
    EXPECT_EQ(selected, TreeVForm->TreeView1->topLevelItem(0));
    EXPECT_FALSE(Form5->isVisible());
}

// 发送并保存 with a card that does everything: the screen, its program and the template's areas in
// the project file, the tree, the layer line and the title texts under their project names.
TEST_F(WizardWindows, SendAndSaveAddsTheScreenToTheProject)
{
    const QString file = load(TwoScreens);
    writeWizardTemplate32();
    QStringList calls;
    Form5->sendSteps() = countingSteps(calls);
    Form5->show();
    form->RadioButton14->setChecked(true);
    form->RadioButton1->setChecked(true);
    form->RadioButton7->setChecked(true);
    form->Edit8->setText(u"192.168.1.99"_s);
    form->Edit9->setText(u"5060"_s);
    Form5->ScreenWidth = 128;
    Form5->ScreenHeight = 32;
    Form5->link().BaudIndex = 1;
    Form5->link().LinkMode = 0;
    Form5->CardModel = u"T16KR"_s;
    ScrSettingForm->ProgressTicks = 98;
    form->Button12->click();
    EXPECT_EQ(calls, QStringList(
                         {u"udp off"_s, u"template"_s, u"prepare"_s, u"off"_s, u"clear"_s, u"configure"_s, u"send"_s}));

    // The new screen is screen 3 with its program and three areas.
    const QByteArray text = readBytes(file);
    const QByteArray added = text.mid(text.indexOf("[Scr3]"));
    EXPECT_EQ(Gbk::decode(added).toStdString(),
              QString(u"[Scr3]\r\nname=屏幕3\r\nCommunicate=0\r\nDalyTime=3\r\nCardAddress=1\r\nColorAdjust=32\r\n"
                      "Comm=2\r\nBaud=1\r\nIP=192.168.1.99\r\nPort=5060\r\nScrWidth=128\r\nScrHeigth=32\r\n"
                      "ScrColor=0\r\nxinghao=T16KR\r\nactnum=1\r\n"
                      "[Scr3j1]\r\nname=节目1\r\ndisplay=0\r\nplay=12\r\nspeed=4\r\nlswidth=0\r\nlsheigth=0\r\n"
                      "fangxiang=1\r\nlspath=\r\nDnum=3\r\n"
                      "[Scr3j1t1]\r\ntype=5\r\nname=字幕1\r\nScrWay=1\r\nBolContinu=1\r\nCycleNum=0\r\nCycleSpeed="
                      "4\r\nSleepTime=0\r\n"
                      "with=96\r\nheigth=16\r\ntop=0\r\nleft=32\r\ndir=字幕311.rtf\r\n"
                      "[Scr3j1t2]\r\ntype=5\r\nname=字幕2\r\nScrWay=3\r\nBolContinu=1\r\nCycleNum=0\r\nCycleSpeed="
                      "4\r\nSleepTime=0\r\n"
                      "with=96\r\nheigth=16\r\ntop=16\r\nleft=32\r\ndir=字幕312.rtf\r\n"
                      "[Scr3j1t3]\r\ntype=7\r\nname=表盘1\r\nwith=32\r\nheigth=32\r\ntop=0\r\nleft=0\r\n"_s)
                  .toStdString());
    EXPECT_TRUE(text.contains("[scrnum]\r\nscrnum=3\r\n"));
    EXPECT_EQ(readBytes(dir->file(u"p/File/字幕311.rtf"_s)), QByteArray("{\\rtf1 fixed}"));
    EXPECT_EQ(readBytes(dir->file(u"p/File/字幕312.rtf"_s)), QByteArray("{\\rtf1 scroll}"));
    EXPECT_TRUE(QFile::exists(dir->file(u"Configuration Files/Image/字幕1.rtf"_s)));

    // The layer line after the lines of the five earlier programs; the tree ends with the new screen.
    EXPECT_EQ(openProject().ListBoxScr.size(), 6);
    EXPECT_EQ(openProject().ListBoxScr.value(5), u"3,2,1"_s);
    QTreeWidget *tree = TreeVForm->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), u"屏幕3"_s);
    EXPECT_EQ(tree->topLevelItem(2)->child(0)->childCount(), 3);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2)->child(0)->child(2));
    EXPECT_EQ(ScrSettingForm->TreeVScrSet->topLevelItem(ScrSettingForm->TreeVScrSet->topLevelItemCount() - 1)->text(0),
              u"屏幕3"_s);
    // The tree and the simulated screen show what the file holds: the wizard's names and places,
    // not the defaults the area commands drew.
    const QTreeWidgetItem *program = tree->topLevelItem(2)->child(0);
    EXPECT_EQ(program->child(0)->text(0), u"字幕1"_s);
    EXPECT_EQ(program->child(2)->text(0), u"表盘1"_s);
    for (const auto &[a, place] :
         {std::pair{1, QRect(32, 0, 96, 16)}, std::pair{2, QRect(32, 16, 96, 16)}, std::pair{3, QRect(0, 0, 32, 32)}}) {
        const QWidget *image = TreeVForm->findAreaImage(u"Scr3j1t"_s + QString::number(a));
        ASSERT_NE(image, nullptr) << a;
        EXPECT_EQ(image->geometry(), place) << a;
    }

    // Step 4 usable again, the progress back at 0 and stopped.
    EXPECT_TRUE(form->Panel4->isEnabled());
    EXPECT_TRUE(form->Button12->isEnabled());
    EXPECT_FALSE(Form5->Timer3->isActive());
    EXPECT_EQ(form->ProgressBar3->value(), 0);
    EXPECT_EQ(form->Delay_time->text(), u"15"_s);

    // A second click adds screen 4; the texts of screen 3 stay.
    form->Button12->click();
    EXPECT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_TRUE(QFile::exists(dir->file(u"p/File/字幕411.rtf"_s)));
    EXPECT_EQ(openProject().ProjectIni->readInteger(u"scrnum"_s, u"scrnum"_s, 0), 4);
}

// 发送并保存 adds to the open project as it stands, without reading it again: a layer order the
// user set on another program stays. A project file that refuses the save gets nothing: the
// message, and the tree and the layer lines show what the file holds.
TEST_F(WizardWindows, SendAndSaveKeepsTheOpenProjectAndAddsNothingToAFileThatRefuses)
{
    const QString file = load(u"[scrnum]\r\nscrnum=1\r\n[Scr]\r\nComm=2\r\n[Scr1]\r\nname=甲\r\nactnum=1\r\n"
                              "[Scr1j1]\r\nname=A\r\nDnum=2\r\n[Scr1j1t1]\r\ntype=5\r\nname=字幕1\r\nwith=32\r\n"
                              "heigth=16\r\n[Scr1j1t2]\r\ntype=5\r\nname=字幕2\r\nwith=32\r\nheigth=16\r\n"_s);
    writeWizardTemplate32();
    QStringList calls;
    Form5->sendSteps() = countingSteps(calls);
    Form5->show();
    form->RadioButton14->setChecked(true);
    Form5->ScreenWidth = 128;
    Form5->ScreenHeight = 32;
    ASSERT_EQ(openProject().ListBoxScr, QStringList{u"2,1"_s});
    openProject().ListBoxScr[0] = u"1,2"_s; // area 1 brought to the front
    form->Button12->click();
    ASSERT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(openProject().ListBoxScr, QStringList({u"1,2"_s, u"3,2,1"_s}));

    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    const QByteArray before = readBytes(file);
    prompts.expect(QDir::toNativeSeparators(file));
    form->Button12->click();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(openProject().ListBoxScr.size(), 2);
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItem(1)->child(0)->childCount(), 3);
    EXPECT_TRUE(form->Panel4->isEnabled());
}

// Every failure exit shows its message, closes the port and leaves the project as it was; a
// refused clearing only leaves the configuration out.
TEST_F(WizardWindows, SendAndSaveFailureExits)
{
    const QString file = load(TwoScreens);
    writeWizardTemplate32();
    Form5->show();
    form->RadioButton14->setChecked(true);
    const struct {
        bool network;
        QString failing; // the step that fails
        QString message;
        QStringList calls;
    } cases[] = {
        {false, u"prepare"_s, u"连接失败！"_s, {u"prepare"_s, u"close"_s}},
        {false, u"off"_s, u"关屏失败！"_s, {u"prepare"_s, u"off"_s, u"close"_s}},
        {false, u"configure"_s, u"配置信息失败！"_s, {u"prepare"_s, u"off"_s, u"clear"_s, u"configure"_s, u"close"_s}},
        {true, u"configure"_s, u"配置信息失败！"_s, {u"prepare"_s, u"configure"_s, u"close"_s}},
        {false,
         u"send"_s,
         u"发送失败！"_s,
         {u"prepare"_s, u"off"_s, u"clear"_s, u"configure"_s, u"send"_s, u"close"_s}},
        {true, u"send"_s, u"发送失败！"_s, {u"prepare"_s, u"configure"_s, u"send"_s, u"close"_s}},
    };
    const QByteArray before = readBytes(file);
    for (const auto &c : cases) {
        QStringList calls;
        TForm5::SendSteps steps = countingSteps(calls);
        const auto fails = [&calls, failing = c.failing](const QString &step) {
            calls << step;
            return step != failing;
        };
        steps.PrepareTemplate = [] {};
        steps.DeactivateUdp = [] {};
        steps.PrepareSend = [fails] { return fails(u"prepare"_s); };
        steps.ScreenOff = [fails] { return fails(u"off"_s); };
        steps.ClearPrograms = [fails] { return fails(u"clear"_s); };
        steps.ConfigureCard = [fails] { return fails(u"configure"_s); };
        steps.SendWizardAndShow = [fails] { return fails(u"send"_s); };
        Form5->sendSteps() = steps;
        (c.network ? form->RadioButton12 : form->RadioButton7)->setChecked(true);
        form->Delay_time->setText(u"1"_s);
        prompts.expect(c.message);
        form->Button12->click();
        EXPECT_TRUE(prompts.allAnswered()) << c.message.toStdString();
        EXPECT_EQ(calls, c.calls) << c.message.toStdString();
        EXPECT_EQ(readBytes(file), before) << c.message.toStdString();
        EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
        EXPECT_EQ(openProject().ListBoxScr.size(), 5);
        EXPECT_TRUE(form->Panel4->isEnabled());
        EXPECT_TRUE(form->Button12->isEnabled() && form->Button13->isEnabled() && form->Button14->isEnabled());
        EXPECT_FALSE(Form5->Timer3->isActive());
        EXPECT_EQ(form->ProgressBar3->value(), 0);
        EXPECT_EQ(form->Delay_time->text(), u"15"_s);
    }

    // A card that refuses to clear its programs: not configured, but the program goes and the
    // screen is added.
    QStringList calls;
    Form5->sendSteps() = countingSteps(calls);
    Form5->sendSteps().ClearPrograms = [&calls] {
        calls << u"clear"_s;
        return false;
    };
    form->RadioButton7->setChecked(true);
    form->Button12->click();
    EXPECT_EQ(calls, QStringList({u"udp off"_s, u"template"_s, u"prepare"_s, u"off"_s, u"clear"_s, u"send"_s}));
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 3);
}

// While the program goes to the card, the project file and the title copies are written ahead
// beside their files: a send that succeeds renames those very files into place, one that fails
// leaves the project folder as it was, without a temporary.
TEST_F(WizardWindows, SendAndSaveWritesItsSavesDuringTheSend)
{
    const auto inode = [](const QString &file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const QString folder = dir->file(u"p"_s);
    // Each file below the project folder with its bytes; the temporaries by the file they stand for.
    const auto contents = [&] {
        QMap<QString, QByteArray> files;
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            files.insert(path.mid(folder.size() + 1), readBytes(path));
        }
        return files;
    };
    const QRegularExpression temporary(u"^(.+\\.(ini|rtf))\\.[A-Za-z0-9]{6}$"_s);
    const auto temporaries = [&] {
        QMap<QString, ino_t> found;
        for (const QString &name : contents().keys())
            if (const QRegularExpressionMatch m = temporary.match(name); m.hasMatch())
                found.insert(m.captured(1), inode(folder + u'/' + name));
        return found;
    };
    const QStringList staged = {u"File/字幕311.rtf"_s, u"File/字幕312.rtf"_s, u"Project.ini"_s};
    for (const bool sent : {false, true}) {
        SCOPED_TRACE(sent ? "sent" : "not sent");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + u"/File"_s);
        const QString file = load(TwoScreens);
        writeWizardTemplate32();
        const QMap<QString, QByteArray> before = contents();
        QStringList calls;
        Form5->sendSteps() = countingSteps(calls);
        QMap<QString, ino_t> seen;
        Form5->sendSteps().SendWizardAndShow = [&] {
            runUntil([&] { return (seen = temporaries()).size() == staged.size(); });
            return sent;
        };
        Form5->show();
        form->RadioButton14->setChecked(true);
        form->RadioButton7->setChecked(true);
        Form5->ScreenWidth = 128;
        Form5->ScreenHeight = 32;
        if (!sent)
            prompts.expect(u"发送失败！"_s);
        form->Button12->click();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(seen.keys(), staged);
        EXPECT_EQ(temporaries(), (QMap<QString, ino_t>()));
        if (!sent) {
            EXPECT_EQ(contents(), before);
            EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
            continue;
        }
        ASSERT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 3);
        for (const QString &name : staged)
            EXPECT_EQ(inode(folder + u'/' + name), seen.value(name)) << name.toStdString();
        EXPECT_EQ(readBytes(file), openProject().ProjectIni->contents());
        EXPECT_EQ(readBytes(folder + u"/File/字幕312.rtf"_s), QByteArray("{\\rtf1 scroll}"));
    }
}

// The progress of a send cycles through 0 .. 99 from the shared counter.
TEST_F(WizardWindows, SendProgressCyclesFromTheSharedCounter)
{
    ScrSettingForm->ProgressTicks = 98;
    Form5->Timer3Timer();
    EXPECT_EQ(form->ProgressBar3->value(), 98);
    Form5->Timer3Timer();
    EXPECT_EQ(form->ProgressBar3->value(), 99);
    Form5->Timer3Timer();
    EXPECT_EQ(form->ProgressBar3->value(), 0);
    EXPECT_EQ(ScrSettingForm->ProgressTicks, 101);
}

// The progress of a send moves at every request: its bars are not painted inside the request or
// after the last reply (the line or the user would wait for the paint) but from the event loop,
// and show where the steps left them, a step past the end starting again from the beginning.
TEST_F(WizardWindows, SendProgressIsPaintedFromTheEventLoop)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    QProgressBar *bar = WizardControls::find<QProgressBar>(u"ProgressBar1");
    Form5->show();
    Form5->Button4Click(); // step 1, where the bar is
    ASSERT_TRUE(runUntil([&] { return bar->isVisible() && bar->value() == 0; }));
    QApplication::processEvents();
    bar->installEventFilter(&counter);
    WizardHost &host = Form5->link().host();
    host.setProgress(5, 20);
    for (int i = 0; i < 20; ++i)
        host.advanceProgress(1); // 25: past the end, 4
    EXPECT_EQ(counter.paints, 0);
    EXPECT_TRUE(runUntil([&] { return bar->value() == 4 && counter.paints > 0; }));
    EXPECT_EQ(bar->maximum(), 20);
    host.setProgress(30, -1); // held at the maximum
    EXPECT_TRUE(runUntil([&] { return bar->value() == 20; }));
    host.setProgress(0, 100);
    EXPECT_TRUE(runUntil([&] { return bar->value() == 0 && bar->maximum() == 100; }));
    bar->removeEventFilter(&counter);

    // Step 4: the send's own bar ends full and back at the start, painted once afterwards.
    load(TwoScreens);
    writeWizardTemplate32();
    QStringList calls;
    Form5->sendSteps() = countingSteps(calls);
    form->RadioButton14->setChecked(true);
    Form5->Button10Click();
    ASSERT_TRUE(runUntil([&] { return form->ProgressBar3->isVisible(); }));
    QApplication::processEvents();
    counter.paints = 0;
    Form5->sendSteps().SendWizardAndShow = [&] {
        form->ProgressBar3->installEventFilter(&counter);
        return true;
    };
    form->Button12->click();
    form->ProgressBar3->removeEventFilter(&counter);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(form->ProgressBar3->value(), 0);
}

class WizardPreview : public WizardWindows {
protected:
    void writeFrames(const QString &folder, const QString &name, int count, QSize size)
    {
        QDir().mkpath(dir->file(u"Configuration Files/Image/zimu/"_s + folder));
        for (int n = 1; n <= count; ++n) {
            QImage frame(size, QImage::Format_RGB32);
            frame.fill(QColor(n * 40, 0, 0));
            frame.save(dir->file(u"Configuration Files/Image/zimu/"_s + folder + u"/"_s + name + u"b"_s +
                                 QString::number(n) + u".bmp"_s));
        }
    }
    void removeFrames() { QDir(dir->file(u"Configuration Files/Image/zimu"_s)).removeRecursively(); }
    void writeClocks()
    {
        QImage clock(8, 8, QImage::Format_RGB32);
        clock.fill(Qt::green);
        clock.save(dir->file(u"Configuration Files/Image/sj.bmp"_s));
        clock.save(dir->file(u"Configuration Files/Image/bp.bmp"_s));
    }
};

// Closing the preview in the middle of a long wipe ends its thread at once, and a second preview
// starts only after the first thread has ended: two never draw at once.
TEST_F(WizardPreview, ClosingEndsTheThreadAndPreviewsNeverOverlap)
{
    removeFrames();
    writeClocks();
    writeWizardTemplate32();
    // A 2048-column frame at 100 ms a column would take minutes to wipe.
    writeFrames(u"zimu2"_s, u"字幕2"_s, 2, QSize(2048, 16));
    writeFrames(u"zimu1"_s, u"字幕1"_s, 1, QSize(96, 16));
    Form5->sendSteps().PrepareTemplate = [] {};
    Form5->show();
    form->RadioButton14->setChecked(true);
    Form5->ScreenWidth = 128;
    Form5->ScreenHeight = 32;
    form->Edit7->setText(u"100"_s);
    TMyThread::resetDrawingCount();
    // Each preview's thread, marked with the round that met it first: a thread of an earlier
    // preview seen again would carry its mark.
    const char *const mark = "previewRound";
    QList<QPointer<TMyThread>> threads;
    QList<QVariant> marksFound;
    QList<bool> shown;
    for (int round = 0; round < 2; ++round) {
        // The window is watched from the modal loop it runs, by a short timer: the first tick that
        // finds the picture shown (the window takes each frame the thread signals) looks at the
        // window and closes it. A posted call waiting in a loop of its own would hold back the
        // frames queued before it, which the thread does not signal again until one is taken.
        QTimer watch;
        watch.setInterval(5);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&watch, &QTimer::timeout, Form6, [&, round] {
            if (!Form6->isVisible())
                return;
            const bool pictureShown = !Form6->Image1()->pixmap().isNull();
            if (!pictureShown && waited.elapsed() < 60000)
                return;
            watch.stop();
            EXPECT_TRUE(pictureShown);
            TMyThread *thread = Form5->PreviewThread;
            EXPECT_NE(thread, nullptr);
            if (thread) {
                threads << thread;
                marksFound << thread->property(mark);
                thread->setProperty(mark, round);
            }
            shown << (Form6->Image1()->geometry() == QRect(32, 16, 128, 32)) << Form6->Image3()->isVisibleTo(Form6)
                  << (Form6->Image2()->geometry() == QRect(0, 0, 32, 32)) << (Form6->size() == QSize(128, 32));
            Form6->close();
            if (thread) {
                EXPECT_TRUE(thread->isFinished());
                EXPECT_EQ(thread->framesBegun(), 1);
            }
        });
        watch.start();
        form->Button15->click();
    }
    ASSERT_EQ(threads.size(), 2);
    // The second preview ran a thread of its own: no mark of the first on it, and the first one
    // was freed when the second started.
    EXPECT_EQ(marksFound, QList<QVariant>({QVariant(), QVariant()}));
    EXPECT_TRUE(threads[0].isNull());
    EXPECT_FALSE(threads[1].isNull());
    EXPECT_EQ(shown, QList<bool>({true, true, true, true, true, true, true, true}));
    EXPECT_EQ(TMyThread::mostDrawingAtOnce(), 1);
    EXPECT_EQ(TMyThread::drawingNow(), 0);
}

// A frame signalled by the thread of an earlier preview, still waiting in the queue when the next
// preview starts, shows nothing: the window only takes frames from its own thread.
TEST_F(WizardPreview, AFrameOfAnEarlierPreviewIsNotShown)
{
    TMyThread earlier(dir->file(u"none"_s), 100, QSize(8, 4));
    TMyThread now(dir->file(u"none"_s), 100, QSize(8, 4));
    Form6->Image1()->clear();
    Form6->setThread(&earlier);
    emit earlier.frameReady();
    Form6->setThread(&now);
    QApplication::processEvents();
    EXPECT_TRUE(Form6->Image1()->pixmap().isNull());
    emit now.frameReady();
    QApplication::processEvents();
    EXPECT_FALSE(Form6->Image1()->pixmap().isNull());
    Form6->setThread(nullptr);
    Form6->Image1()->clear();
}

// The wipe: each frame enters from the right over the one before; after the last frame comes the
// first again. A missing frame 1 is looked for again until the window closes.
TEST_F(WizardPreview, FramesWipeInTurnAndAMissingFirstFrameIsAwaited)
{
    removeFrames();
    const QString prefix = dir->file(u"Configuration Files/Image/zimu/zimu1/字幕1"_s);
    writeFrames(u"zimu1"_s, u"字幕1"_s, 3, QSize(8, 4));
    {
        TMyThread thread(prefix, 0, QSize(8, 4));
        QList<int> reds;
        // Taken on the thread itself, so that no frame is left out.
        QObject::connect(
            &thread, &TMyThread::frameReady, &thread,
            [&] {
                const QImage picture = thread.takeFrame();
                const int red = qRed(picture.pixel(0, 0));
                if (reds.isEmpty() || reds.last() != red)
                    reds << red;
            },
            Qt::DirectConnection);
        thread.start();
        EXPECT_TRUE(runUntil([&] { return thread.framesBegun() >= 5; }));
        thread.requestStop();
        thread.wait();
        // Black first (frame 1 enters onto black), then frames 1, 2, 3, 1 at the left edge.
        ASSERT_GE(reds.size(), 4);
        EXPECT_EQ(reds.mid(0, 4), QList<int>({0, 40, 80, 120}));
    }
    removeFrames();
    TMyThread waiting(prefix, 0, QSize(8, 4));
    waiting.start();
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(waiting.framesBegun(), 0);
    // The frames made later are found by the next look.
    writeFrames(u"zimu1"_s, u"字幕1"_s, 1, QSize(8, 4));
    EXPECT_TRUE(runUntil([&] { return waiting.framesBegun() >= 1; }));
    waiting.requestStop();
    waiting.wait();
    EXPECT_TRUE(waiting.isFinished());
}

// 发送并保存 end to end against the fake card, over UDP and over the serial line: what the card
// receives, in order, and the project afterwards; and the failure exits with a card that refuses.
class WizardSendAndSave : public WizardWindows {
protected:
    void SetUp() override
    {
        WizardWindows::SetUp();
        store = std::make_unique<FakeCardPrograms>(card);
        file = load(TwoScreens);
        Form5->show();
        form->RadioButton14->setChecked(true);
        form->RadioButton1->setChecked(true);
        Form5->findChild<QTextEdit *>(u"RichEdtTitle"_s)->setPlainText(u"欢迎"_s);
        Form5->findChild<QTextEdit *>(u"RichEdit1"_s)->setPlainText(u"滚动文字ABC"_s);
        Form5->ScreenWidth = 128;
        Form5->ScreenHeight = 32;
        Form5->ScanLines = 4;
        Form5->ScanPlay = 2;
        Form5->ScanSnap = 1;
        Form5->ScanMove = 1;
        Form5->CardModel = card.model;
    }
    void TearDown() override
    {
        Form5->link().CloseCommPort();
        SerialPortMap::setDevice(3, {});
        WizardWindows::TearDown();
    }
    void useUdp()
    {
        ASSERT_TRUE(card.udpPort() != 0 || card.listenUdp());
        form->RadioButton12->setChecked(true);
        Form5->link().BaudIndex = 0; // the window lives on from earlier tests
        form->Edit8->setText(card.udpAddress());
        form->Edit9->setText(QString::number(card.udpPort()));
    }
    void useSerial()
    {
        ASSERT_TRUE(!card.ptyDevice().isEmpty() || card.openPty());
        SerialPortMap::setDevice(3, card.ptyDevice());
        openProject().ProjectIni->writeInteger(u"Scr"_s, u"Comm"_s, 2);
        Form5->link().BaudIndex = 4;
        form->RadioButton7->setChecked(true);
    }
    // The requests the card took: command and data, runs of data packets counted, clock texts cut.
    QStringList transcript()
    {
        card.takeWaiting();
        QStringList lines;
        for (const FakeCard::Request &r : card.received) {
            QString data = Gbk::decode(r.data);
            if (r.command == 26)
                data = QString();
            else if (r.command == 20 && data.startsWith(u'D'))
                data = u"D<clock>"_s;
            const QString line = QString::number(r.command) + u' ' + data;
            if (r.command == 26 && !lines.isEmpty() && lines.last().startsWith(u"26 x"_s))
                lines.last() = u"26 x"_s + QString::number(lines.last().mid(4).toInt() + 1);
            else
                lines << (r.command == 26 ? u"26 x1"_s : line);
        }
        return lines;
    }

    FakeCard card;
    std::unique_ptr<FakeCardPrograms> store;
    QString file;
};

// The card's requests in order, the program record, the data the card stored, and the project
// with the new screen, over each link.
TEST_F(WizardSendAndSave, EndToEndOverUdpAndSerial)
{
    const QString configured =
        u"1 p,\n10 W128,H32,N屏幕3,A1,L16,l4,Z1,z8,V7,S1,c1,m0,f1,s0,o0,M0\n8 SAVE_VENDOE_CARD_PARA\n"_s;
    const QString program = u"20 S0,\n24 DCLEAN,\n24 P0-3-0-500-0-0-0,\n24 E0-0-80-0-48-32-1-1,\n26 x1\n"
                            "24 E0-1-32-0-48-32-1-4,\n26 x4\n24 E0-2-0-0-32-32-3-181,\n26 x181\n"
                            "28 SAVE_PROGRAM_PARA\n25 P0,\n20 S1,"_s;
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "udp");
        serial ? useSerial() : useUdp();
        form->Edit6->setText(u"QZ"_s);
        LinkTiming::instance().clearWaits();
        form->Button12->click();
        EXPECT_TRUE(prompts.seen().isEmpty());
        // Serial: the probe, the clock and save; the screen off and the programs cleared; then the
        // configuration (with its own screen-off) and the program. UDP: no probe, no clearing first.
        const QString expected = (serial ? u"20 S1,\n20 D<clock>\n28 SAVE_PROGRAM_PARA\n20 S0,\n24 DCLEAN,\n"_s
                                         : u"20 D<clock>\n28 SAVE_PROGRAM_PARA\n"_s) +
                                 u"20 S0,\n"_s + configured + program;
        EXPECT_EQ(transcript().join(u'\n').toStdString(), expected.toStdString());
        // The dial's face waits Delay_time (its hands a fixed second). Over the serial line the
        // first data packet's reply, sent before, shortened that to 1 s; over the network the rule
        // never fires and the face waits the 15 s the window set.
        const QList<unsigned> waits = LinkTiming::instance().waitMs();
        ASSERT_EQ(waits.size(), card.received.size());
        QList<unsigned> dialWaits;
        for (qsizetype i = 0; i < card.received.size(); ++i) {
            if (card.received[i].command == 26 && card.received[i].data.at(1) == '2')
                dialWaits << waits[i];
        }
        ASSERT_EQ(dialWaits.size(), 181);
        EXPECT_EQ(dialWaits.first(), serial ? 1000u : 15000u);
        EXPECT_TRUE(store->faults.isEmpty()) << store->faults.join(u' ').toStdString();
        ASSERT_TRUE(store->programs.contains(0));
        EXPECT_TRUE(store->programs[0].saved);
        EXPECT_EQ(store->programs[0].areas.size(), 3);

        const QByteArray text = readBytes(file);
        const QString port = serial ? form->Edit9->text() : QString::number(card.udpPort());
        EXPECT_EQ(Gbk::decode(text.mid(text.indexOf("[Scr3]"))).toStdString(),
                  (u"[Scr3]\r\nname=屏幕3\r\nCommunicate="_s + (serial ? u"0"_s : u"1"_s) +
                   u"\r\nDalyTime=3\r\nCardAddress=1\r\nColorAdjust=32\r\nComm=2\r\nBaud="_s +
                   (serial ? u"4"_s : u"0"_s) + u"\r\nIP="_s + form->Edit8->text() + u"\r\nPort="_s + port +
                   u"\r\nScrWidth=128\r\nScrHeigth=32\r\nScrColor=0\r\nxinghao=T16KR\r\nactnum=1\r\n"
                   "[Scr3j1]\r\nname=节目1\r\ndisplay=0\r\nplay=12\r\nspeed=4\r\nlswidth=0\r\nlsheigth=0\r\n"
                   "fangxiang=1\r\nlspath=\r\nDnum=3\r\n"
                   "[Scr3j1t1]\r\ntype=5\r\nname=字幕1\r\nScrWay=1\r\nBolContinu=1\r\nCycleNum=0\r\nCycleSpeed=4\r\n"
                   "SleepTime=0\r\nwith=48\r\nheigth=32\r\ntop=0\r\nleft=80\r\ndir=字幕311.rtf\r\n"
                   "[Scr3j1t2]\r\ntype=5\r\nname=字幕2\r\nScrWay=3\r\nBolContinu=1\r\nCycleNum=0\r\nCycleSpeed=4\r\n"
                   "SleepTime=0\r\nwith=48\r\nheigth=32\r\ntop=0\r\nleft=32\r\ndir=字幕312.rtf\r\n"
                   "[Scr3j1t3]\r\ntype=7\r\nname=表盘1\r\nwith=32\r\nheigth=32\r\ntop=0\r\nleft=0\r\n"_s)
                      .toStdString());
        EXPECT_EQ(openProject().ListBoxScr.value(5), u"3,2,1"_s);
        EXPECT_TRUE(QFile::exists(dir->file(u"p/File/字幕311.rtf"_s)));
        EXPECT_TRUE(QFile::exists(dir->file(u"p/File/字幕312.rtf"_s)));
        EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 3);
        // The next round starts from the same project and an empty card.
        file = load(TwoScreens);
        card.received.clear();
        store->programs.clear();
    }
}

// Each failure exit against the card: its message, nothing added to the project.
TEST_F(WizardSendAndSave, FailureExitsAgainstTheCard)
{
    const struct {
        bool serial;
        int command;
        FakeCard::Behaviour behaviour;
        QStringList messages; // the connection check's own message comes first
    } cases[] = {
        // Over UDP nothing is probed before the send: a silent card fails the configuration.
        {false, 20, FakeCard::Behaviour::Silent, {u"配置信息失败！"_s}},
        {true, 20, FakeCard::Behaviour::Silent, {u"配置信息失败！"_s, u"连接失败！"_s}},
        {false, 10, FakeCard::Behaviour::Refuse, {u"配置信息失败！"_s}},
        {true, 10, FakeCard::Behaviour::Refuse, {u"配置信息失败！"_s}},
        {false, 26, FakeCard::Behaviour::Refuse, {u"发送失败！"_s}},
        {true, 26, FakeCard::Behaviour::Refuse, {u"发送失败！"_s}},
    };
    ASSERT_TRUE(card.listenUdp());
    const QByteArray before = readBytes(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.messages.last().toStdString() + (c.serial ? " serial" : " udp"));
        c.serial ? useSerial() : useUdp();
        card.setBehaviour(c.command, c.behaviour);
        for (const QString &message : c.messages)
            prompts.expect(message);
        form->Button12->click();
        card.setBehaviour(c.command, FakeCard::Behaviour::Answer);
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 2);
        EXPECT_FALSE(Form5->link().PortOpen);
        EXPECT_TRUE(form->Panel4->isEnabled());
    }
    // No address to send to.
    useUdp();
    form->Edit8->clear();
    prompts.expect(u"连接失败！"_s);
    form->Button12->click();
    EXPECT_TRUE(prompts.allAnswered());
    // A card that will not switch its screen off over the serial line.
    useSerial();
    card.setHandler(20, [](const FakeCard::Request &r) -> std::optional<QByteArray> {
        return r.data == "S0," ? std::optional<QByteArray>("1") : std::nullopt;
    });
    prompts.expect(u"关屏失败！"_s);
    form->Button12->click();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(readBytes(file), before);
}

// While 发送并保存 runs, the close box and Esc do nothing, as 退出 does nothing then: the window and
// its progress stay, the screen is added when the send ends, and the wizard stays open.
TEST_F(WizardWindows, ClosingDuringSendAndSaveIsRefused)
{
    load(TwoScreens);
    writeWizardTemplate32();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "close box");
        QStringList calls;
        Form5->sendSteps() = countingSteps(calls);
        bool shown = false;
        bool progressing = false;
        Form5->sendSteps().SendWizardAndShow = [&] {
            if (escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(Form5, &esc);
            } else {
                Form5->close();
            }
            shown = Form5->isVisible();
            progressing = Form5->Timer3->isActive();
            return true;
        };
        Form5->show();
        form->RadioButton14->setChecked(true);
        const int screens = TreeVForm->TreeView1->topLevelItemCount();
        form->Button12->click();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(progressing);
        EXPECT_TRUE(Form5->isVisible());
        EXPECT_EQ(TreeVForm->TreeView1->topLevelItemCount(), screens + 1);
        Form5->reject();
        EXPECT_FALSE(Form5->isVisible());
    }
}

// The preview's border: a dialog's, with the system menu and the close box only. The window
// system takes the title buttons as given only when the window says it customises them.
TEST_F(WizardPreview, PreviewWindowHasTheSystemMenuOnly)
{
    const Qt::WindowFlags flags = Form6->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    for (const Qt::WindowType hint :
         {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags.testFlag(hint)) << hint;
    for (const Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                      Qt::WindowFullscreenButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(hint)) << hint;
}

// The wizard on the fake card, driven through its buttons: the card search, the scan-variant walk
// and the screen it adds, sent afterwards by the main window.
class WizardOnTheCard : public WizardSendAndSave {
protected:
    void SetUp() override
    {
        WizardSendAndSave::SetUp();
        button1 = WizardControls::find<QPushButton>(u"Button1");
        label3 = WizardControls::find<QLabel>(u"Label3");
        ports = WizardControls::find<QComboBox>(u"cb_comm");
        // Step 4's buttons as entering it leaves them (a walk of an earlier test sent its own
        // program, which turns them off).
        for (QPushButton *b : {form->Button12, form->Button13, form->Button14})
            b->setEnabled(true);
    }
    void searchCom3()
    {
        useSerial();
        ports->clear();
        ports->addItem(u"COM3"_s);
    }
    // Closes the wizard as a user does: the close box or Esc.
    static void closeWizard(bool escape)
    {
        if (escape) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(Form5, &esc);
        } else {
            Form5->close();
        }
    }
    // Runs events until `signal` of `sender` comes (or a generous bound passes).
    template <typename Sender, typename Signal> static bool waitFor(Sender *sender, Signal signal)
    {
        QEventLoop loop;
        QObject::connect(sender, signal, &loop, [&loop] { loop.exit(0); });
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
        guard.start(60000);
        return loop.exec() == 0;
    }

    QPushButton *button1 = nullptr;
    QLabel *label3 = nullptr;
    QComboBox *ports = nullptr;
};

// Button1: a search that found nothing is tried again, a search that waits for the card is
// cancelled, and with 网络通讯 it searches at the typed address and port. The main window's own
// port, which was never open, is let go without a word in its status bar.
TEST_F(WizardOnTheCard, Button1SearchesAgainCancelsAndSearchesTheNetwork)
{
    searchCom3();
    MainForm->setStatusText(1, QString());
    card.setBehaviour(20, FakeCard::Behaviour::Silent);
    prompts.expect(u"串口查找失败"_s);
    button1->click();
    EXPECT_TRUE(prompts.allAnswered());
    card.takeWaiting();
    EXPECT_EQ(card.count(20), 5);
    card.setBehaviour(20, FakeCard::Behaviour::Answer);
    button1->click();
    EXPECT_TRUE(label3->text().contains(u"串口：COM3波特率:115200读取成功!"_s)) << label3->text().toStdString();
    EXPECT_EQ(button1->text(), u"重新扫描"_s);

    // A click while the first probe waits: the search ends at the next rate it tries.
    card.setBehaviour(20, FakeCard::Behaviour::Silent);
    card.received.clear();
    QString during;
    const QMetaObject::Connection hook = QObject::connect(&card, &FakeCard::requestTaken, Form5, [&](int command) {
        if (command == 20 && during.isEmpty()) {
            during = button1->text();
            button1->click();
        }
    });
    prompts.expect(u"串口查找失败"_s);
    button1->click();
    QObject::disconnect(hook);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(during, u"取消扫描"_s);
    card.takeWaiting();
    EXPECT_EQ(card.count(20), 1);
    EXPECT_TRUE(label3->text().endsWith(u"读取失败 !"_s)) << label3->text().toStdString();
    EXPECT_EQ(button1->text(), u"重新扫描"_s);
    EXPECT_TRUE(form->Panel1->isEnabled());

    card.setBehaviour(20, FakeCard::Behaviour::Answer);
    ASSERT_TRUE(card.listenUdp());
    form->RadioButton12->click();
    form->Edit8->setText(card.udpAddress());
    form->Edit9->setText(QString::number(card.udpPort()));
    button1->click();
    // The line names the card's name and the address it reports of itself, and the port typed,
    // which the requests went to (the card names 5050 as its port, which Edit9 takes for next time).
    EXPECT_EQ(form->Edit6->text(), u"屏幕1"_s);
    EXPECT_EQ(label3->text(), u"卡名称:屏幕1IP:"_s + form->Edit8->text() + u"  端口号:"_s +
                                  QString::number(card.udpPort()) + u" 读取成功!     "_s);
    EXPECT_EQ(form->Edit9->text(), u"5050"_s);
    card.takeWaiting();
    EXPECT_EQ(card.count(11), 1);
    EXPECT_EQ(MainForm->statusText(1), QString());
}

// Closing the wizard while it searches ends the search without a word, and nothing more reaches
// the card: during a probe or the questions after a hit, on either link.
TEST_F(WizardOnTheCard, ClosingDuringTheCardSearchEndsItSilently)
{
    const struct {
        bool network;
        int closeOn; // the request the card is taking when the user closes
        bool escape;
    } cases[] = {{false, 20, false}, {false, 1, true}, {true, 20, true}, {true, 11, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.closeOn) + (c.network ? " network" : " serial"));
        Form5->show();
        if (c.network) {
            useUdp();
            form->RadioButton12->click();
            form->Edit8->setText(card.udpAddress());
            form->Edit9->setText(QString::number(card.udpPort()));
        } else {
            searchCom3();
            form->RadioButton7->click();
        }
        card.received.clear();
        qsizetype closedAt = -1;
        const QMetaObject::Connection hook = QObject::connect(&card, &FakeCard::requestTaken, Form5,
                                                              [&, escape = c.escape, on = c.closeOn](int command) {
                                                                  if (command == on && closedAt < 0) {
                                                                      closedAt = card.received.size();
                                                                      closeWizard(escape);
                                                                  }
                                                              });
        button1->click();
        QObject::disconnect(hook);
        EXPECT_GT(closedAt, 0);
        EXPECT_FALSE(Form5->isVisible());
        card.takeWaiting();
        EXPECT_EQ(card.received.size(), closedAt);
        EXPECT_TRUE(prompts.seen().isEmpty());
        EXPECT_EQ(button1->text(), u"重新扫描"_s);
    }
}

// Closing the wizard during the scan-variant walk ends the walk as "停止并保存" does: between two
// steps at once; during a step, or while the test program goes out, once that is over, so the
// card keeps a whole configuration (and the screen the test program switched on). Nothing
// reaches the card after the window has closed.
TEST_F(WizardOnTheCard, ClosingEndsTheScanWalk)
{
    enum When { BetweenSteps, DuringAStep, WhileStarting };
    const struct {
        When when;
        bool escape;
    } cases[] = {
        {BetweenSteps, false}, {BetweenSteps, true}, {DuringAStep, false}, {DuringAStep, true}, {WhileStarting, false}};
    card.typeCode = u"7"_s; // a card whose scan values are not checked
    useSerial();
    LinkTiming::instance().setScale(0.001); // a variant every 8 ms
    ScanWalk *walk = Form5->findChild<ScanWalk *>();
    ASSERT_NE(walk, nullptr);
    QPushButton *start = WizardControls::find<QPushButton>(u"Button7");
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.when) * 2 + int(c.escape));
        Form5->show();
        form->Button2->click();
        form->RadioButton3->click();
        card.received.clear();
        card.screenOn = true;
        qsizetype closedAt = -1;
        bool shownAfterClose = false;
        const int closeOn = c.when == WhileStarting ? 26 : 10;
        QMetaObject::Connection hook;
        if (c.when != BetweenSteps) {
            hook = QObject::connect(&card, &FakeCard::requestTaken, Form5, [&, escape = c.escape](int command) {
                if (command == closeOn && closedAt < 0) {
                    closedAt = card.received.size();
                    closeWizard(escape);
                    shownAfterClose = Form5->isVisible();
                }
            });
        }
        start->click();
        if (c.when == BetweenSteps) {
            // The first variant has been tried: the card stored it.
            ASSERT_TRUE(waitFor(walk, &ScanWalk::idle));
            EXPECT_EQ(card.count(8), 1);
            EXPECT_TRUE(walk->walking());
            closedAt = card.received.size();
            closeWizard(c.escape);
        } else {
            if (c.when == DuringAStep) {
                ASSERT_TRUE(waitFor(walk, &ScanWalk::idle));
            }
            QObject::disconnect(hook);
            EXPECT_GT(closedAt, 0);
            EXPECT_TRUE(shownAfterClose);
        }
        EXPECT_FALSE(Form5->isVisible());
        EXPECT_FALSE(walk->walking());
        EXPECT_FALSE(walk->busy());
        card.takeWaiting();
        ASSERT_FALSE(card.received.isEmpty());
        const FakeCard::Request &last = card.received.last();
        if (c.when == WhileStarting) {
            // The test program went out whole, ending with the screen switched on; no variant was tried.
            EXPECT_EQ(Gbk::decode(last.data), u"S1,"_s);
            EXPECT_EQ(card.count(10), 0);
            EXPECT_TRUE(card.screenOn);
        } else {
            EXPECT_EQ(Gbk::decode(last.data), u"SAVE_VENDOE_CARD_PARA"_s);
            EXPECT_EQ(card.count(8), 1);
        }
        // The walk's controls are as "停止并保存" leaves them.
        EXPECT_TRUE(start->isEnabled());
        EXPECT_TRUE(form->Button5->isEnabled());
    }
}

// The scan-variant walk leaves the card its own name, the one the search read, in every step: a
// walk stopped half-way leaves no card named after a screen the project does not have. Only
// 发送并保存 gives the card the name of the screen it adds.
TEST_F(WizardOnTheCard, TheWalkKeepsTheCardsNameAndSendAndSaveGivesTheScreens)
{
    card.typeCode = u"7"_s; // a card whose scan values are not checked
    card.params[u'N'] = u"门口屏"_s;
    searchCom3();
    button1->click();
    ASSERT_EQ(form->Edit6->text(), u"门口屏"_s);

    LinkTiming::instance().setScale(0.001); // a variant every 8 ms
    ScanWalk *walk = Form5->findChild<ScanWalk *>();
    ASSERT_NE(walk, nullptr);
    form->Button2->click();
    form->RadioButton3->click();
    card.received.clear();
    WizardControls::find<QPushButton>(u"Button7")->click();
    // Two variants tried (the last of one family and the first of the next), then 停止并保存.
    ASSERT_TRUE(waitFor(walk, &ScanWalk::idle));
    ASSERT_TRUE(waitFor(walk, &ScanWalk::idle));
    WizardControls::find<QPushButton>(u"Button8")->click();
    EXPECT_FALSE(walk->walking());
    card.takeWaiting();
    const QList<QByteArray> steps = card.dataOf(10);
    ASSERT_EQ(steps.size(), 2);
    for (const QByteArray &step : steps)
        EXPECT_TRUE(Gbk::decode(step).contains(u",N门口屏,A1,"_s)) << Gbk::decode(step).toStdString();
    EXPECT_EQ(card.params.value(u'N'), u"门口屏"_s);

    LinkTiming::instance().setScale(1.0);
    // Step 4's buttons as entering it leaves them (the walk's test program turned them off).
    for (QPushButton *b : {form->Button12, form->Button13, form->Button14})
        b->setEnabled(true);
    form->RadioButton1->setChecked(true);
    card.received.clear();
    form->Button12->click();
    ASSERT_TRUE(prompts.seen().isEmpty());
    card.takeWaiting();
    ASSERT_EQ(card.dataOf(10).size(), 1);
    EXPECT_TRUE(Gbk::decode(card.dataOf(10).first()).contains(u",N屏幕3,A1,"_s));
    EXPECT_EQ(card.params.value(u'N'), u"屏幕3"_s);
    EXPECT_EQ(openProject().ProjectIni->readString(u"Scr3"_s, u"name"_s, {}), u"屏幕3"_s);
}

// The screen the wizard adds is one the main window can send at once: F6 of the new screen against
// the card the wizard configured (the card keeps the name, size and colours it was given) passes
// the card check and every program reaches the card decoded clean; over each link, for each board.
TEST_F(WizardOnTheCard, TheNewScreenIsSentByF6)
{
    const struct {
        bool serial;
        bool twoColour;
    } cases[] = {{true, false}, {false, true}};
    ShortcutKeys::KeysEnabled = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serial ? "serial" : "udp");
        c.serial ? useSerial() : useUdp();
        (c.twoColour ? form->RadioButton2 : form->RadioButton1)->setChecked(true);
        form->Edit6->setText(u"旧名"_s); // the name the card reported to the search
        form->Button12->click();
        ASSERT_TRUE(prompts.seen().isEmpty());
        ASSERT_EQ(TreeVForm->TreeView1->topLevelItemCount(), 3);
        EXPECT_EQ(card.params.value(u'N'), u"屏幕3"_s);
        EXPECT_EQ(card.params.value(u'c'), c.twoColour ? u"2"_s : u"1"_s);
        EXPECT_EQ(openProject().ProjectIni->readString(u"Scr3"_s, u"name"_s, {}), u"屏幕3"_s);
        EXPECT_EQ(openProject().ProjectIni->readInteger(u"Scr3"_s, u"ScrColor"_s, -1), c.twoColour ? 1 : 0);

        card.received.clear();
        store->programs.clear();
        MainForm->FormKeyUp(Qt::Key_F6, {});
        EXPECT_TRUE(prompts.seen().isEmpty())
            << (prompts.seen().isEmpty() ? std::string() : prompts.seen().first().text.toStdString());
        EXPECT_TRUE(store->faults.isEmpty()) << store->faults.join(u' ').toStdString();
        ASSERT_TRUE(store->programs.contains(0));
        EXPECT_TRUE(store->programs[0].saved);
        EXPECT_EQ(store->programs[0].areas.size(), 3);
        EXPECT_EQ(MainForm->statusText(2), u"屏幕3发送成功！"_s);
        if (WriteAndSendForm->CommOpen())
            WriteAndSendForm->CloseCommPort(3);
        file = load(TwoScreens);
        Form5->show();
        form->RadioButton14->setChecked(true);
    }
}

// The wizard in a program that has made only the windows of its start, as after a fresh start: what
// it does that touches a window made on first use does not make that window.
class WizardFromStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppDirs::setCurrent(AppDirs(dir.path(), dir.file(u"user"_s), dir.file(u"scratch"_s)));
        Startup::createWindows();
        LinkTiming::instance().useEventPasses();
    }
    void TearDown() override
    {
        LinkTiming::instance().useEventPasses(0);
        LinkTiming::instance().clearWaits();
        Startup::destroyWindows();
    }
    TempDir dir;
};

// The send's progress moves on and the card search hands the card's identity over with the screen
// settings dialog not made: neither makes the dialog.
TEST_F(WizardFromStart, ProgressAndSearchLeaveTheSettingsDialogUnmade)
{
    ASSERT_FALSE(ScrSettingForm.exists());
    Form5->sendSteps().StartSearch = [] {};
    auto *bar = Form5->findChild<QProgressBar *>(u"ProgressBar3"_s);
    ASSERT_NE(bar, nullptr);
    QList<int> values;
    for (int tick = 0; tick < 3; ++tick) {
        Form5->Timer3Timer();
        values << bar->value();
    }
    EXPECT_EQ(values, QList<int>({0, 1, 2}));
    EXPECT_FALSE(ScrSettingForm.exists());

    FakeCard card;
    card.model = u"XY-1"_s;
    ASSERT_TRUE(card.listenUdp());
    // The address and port the card tells are those it is reached at.
    card.params[u'I'] = QString();
    card.params[u'P'] = QString::number(card.udpPort());
    Form5->findChild<QRadioButton *>(u"RadioButton12"_s)->click();
    Form5->findChild<QLineEdit *>(u"Edit8"_s)->setText(card.udpAddress());
    Form5->findChild<QLineEdit *>(u"Edit9"_s)->setText(QString::number(card.udpPort()));
    Form5->findChild<QPushButton *>(u"Button1"_s)->click();
    EXPECT_TRUE(Form5->findChild<QLabel *>(u"Label3"_s)->text().contains(u"读取成功"_s));
    EXPECT_EQ(Form5->CardModel, u"XY-1"_s);
    EXPECT_FALSE(ScrSettingForm.exists());
}
