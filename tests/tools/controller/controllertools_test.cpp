// The controller tool dialogs as a user drives them, against the fake card: screen 1 is reached
// over UDP, screen 2 over a pseudo-terminal, screen 3 is a network screen without an address.

#include "app/startup.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "scriptedprompts.h"
#include "shell/languageinuse.h"
#include "tempdir.h"
#include "tools/tadjustbrightform.h"
#include "tools/tadjustdatetimeform.h"
#include "tools/topenandclosescrform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <QStyle>
#include <QStyleOptionSlider>

using namespace Qt::Literals::StringLiterals;
using B = FakeCard::Behaviour;

namespace {

constexpr int SerialPortNumber = 3; // "Comm" 2

} // namespace

class ControllerTools : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        Startup::createWindows();
        MainForm->ApplyLanguage();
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
        ASSERT_TRUE(card.listenUdp());
        ASSERT_TRUE(card.openPty());
        SerialPortMap::setDevice(SerialPortNumber, card.ptyDevice());
        const QString text = u"[scrnum]\r\nscrnum=3\r\n"
                             "[Scr1]\r\nname=A\r\nCommunicate=1\r\nIP="_s +
                             card.udpAddress() + u"\r\nPort="_s + QString::number(card.udpPort()) +
                             u"\r\nactnum=1\r\n[Scr1j1]\r\nname=P\r\n"
                             "[Scr2]\r\nname=B\r\nCommunicate=0\r\nComm=2\r\nBaud=4\r\nactnum=1\r\n[Scr2j1]\r\nname=P\r\n"
                             "[Scr3]\r\nname=C\r\nCommunicate=1\r\nIP=\r\nPort=5050\r\nactnum=1\r\n[Scr3j1]\r\nname=P\r\n"_s;
        const QString file = dir->write(u"p/Project.ini"_s, Gbk::encode(text));
        TreeVForm->TreeView1->clear();
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, file);
        MainForm->LoadProject(file);
        select(1);
    }
    void TearDown() override
    {
        for (QDialog *d : std::initializer_list<QDialog *>{AdjustBrightForm, OpenAndCloseScrForm, AdjustDateTimeForm})
            if (d->isVisible())
                d->reject();
        if (WriteAndSendForm->CommOpen())
            WriteAndSendForm->CloseCommPort(2);
        WriteAndSendForm->deactivateUdp();
        SerialPortMap::setDevice(SerialPortNumber, {});
        LinkTiming::instance().useEventPasses(0);
        LinkTiming::instance().clearWaits();
    }

    // Selects screen s, or (level 1) its first program.
    static void select(int s, bool program = false)
    {
        QTreeWidgetItem *node = TreeVForm->TreeView1->topLevelItem(s - 1);
        TreeVForm->TreeView1->setCurrentItem(program ? node->child(0) : node);
    }
    QList<QByteArray> sent(int command)
    {
        card.takeWaiting();
        return card.dataOf(command);
    }
    static QString panel2() { return MainForm->statusText(2); }

    static TempDir *dir;
    FakeCard card;
    ScriptedPrompts prompts;
};

TempDir *ControllerTools::dir = nullptr;

// ---- Brightness

TEST_F(ControllerTools, BrightnessRequestTexts)
{
    TAdjustBrightForm &f = *AdjustBrightForm;
    f.RadioBUNAotuBright->setChecked(true);
    for (const auto &[level, text] : {std::pair{0, u"l0,L0,"_s}, std::pair{15, u"l0,L15,"_s}, std::pair{7, u"l0,L7,"_s}}) {
        f.TrackBar1->setValue(level);
        EXPECT_EQ(f.brightText(), text);
    }
    f.RadioBAotuBright->setChecked(true);
    const QStringList automatic{u"l1,L6,"_s, u"l1,L5,"_s, u"l1,L4,"_s, u"l1,L3,"_s,
                                u"l1,L2,"_s, u"l1,L1,"_s, u"l1,L0,"_s};
    ASSERT_EQ(f.CombBright->count(), 7);
    for (int i = 0; i < 7; ++i) {
        f.CombBright->setCurrentIndex(i);
        EXPECT_EQ(f.brightText(), automatic[i]) << f.CombBright->currentText().toStdString();
    }
    // The mode's controls: automatic enables the offset and shows the sensor hint.
    EXPECT_TRUE(f.CombBright->isEnabled());
    EXPECT_FALSE(f.TrackBar1->isEnabled());
    EXPECT_FALSE(f.Label1->isHidden());
    f.RadioBUNAotuBright->setChecked(true);
    EXPECT_FALSE(f.CombBright->isEnabled());
    EXPECT_TRUE(f.Label1->isHidden());
}

// OK at level 0 sends the level and saves it, then closes; a refused save keeps the dialog open.
TEST_F(ControllerTools, BrightnessOkSendsAndSaves)
{
    TAdjustBrightForm &f = *AdjustBrightForm;
    f.show();
    f.Timer1->stop();
    f.RadioBUNAotuBright->setChecked(true);
    f.TrackBar1->setValue(0);
    card.setBehaviour(22, B::Refuse);
    f.ButOkClick();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(panel2(), u"亮度调节失败！"_s);
    card.setBehaviour(22, B::Answer);
    card.received.clear();
    f.ButOkClick();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(panel2(), u"亮度调节成功！"_s);
    EXPECT_EQ(sent(20), QList<QByteArray>{"l0,L0,"});
    EXPECT_EQ(card.dataOf(22), QList<QByteArray>{"SAVE_DISPLAY_PARA"});
}

// The read-back after showing, over UDP and the serial line: automatic, manual, a negative level,
// and answers that leave the controls as they were (silence, an offset outside the list).
TEST_F(ControllerTools, BrightnessReadBack)
{
    TAdjustBrightForm &f = *AdjustBrightForm;
    for (const int screen : {1, 2}) {
        SCOPED_TRACE(screen);
        select(screen, true);
        f.show();
        EXPECT_TRUE(f.Timer1->isActive());
        EXPECT_EQ(f.Timer1->interval(), LinkTiming::instance().scaled(500));
        f.Timer1->stop();

        card.levelSmall = 1;
        card.levelBig = 3;
        f.Timer1Timer();
        EXPECT_TRUE(f.RadioBAotuBright->isChecked());
        EXPECT_EQ(f.CombBright->currentText(), u"0"_s);
        EXPECT_TRUE(f.CombBright->isEnabled());
        EXPECT_TRUE(f.ButOk->isEnabled());

        card.levelSmall = 0;
        card.levelBig = 9;
        f.Timer1Timer();
        EXPECT_TRUE(f.RadioBUNAotuBright->isChecked());
        EXPECT_EQ(f.TrackBar1->value(), 9);

        card.levelBig = -1;
        f.Timer1Timer();
        EXPECT_EQ(f.TrackBar1->value(), 15);

        f.TrackBar1->setValue(9);
        card.setBehaviour(21, B::Silent);
        f.Timer1Timer();
        card.setBehaviour(21, B::Answer);
        EXPECT_TRUE(f.RadioBUNAotuBright->isChecked());
        EXPECT_EQ(f.TrackBar1->value(), 9);
        EXPECT_TRUE(f.GroupBox1->isEnabled());
        EXPECT_TRUE(f.ButOk->isEnabled());

        card.levelSmall = 1;
        card.levelBig = 9; // 6 - 9 is no item of the list
        f.Timer1Timer();
        EXPECT_TRUE(f.RadioBUNAotuBright->isChecked());
        EXPECT_EQ(f.TrackBar1->value(), 9);
        EXPECT_EQ(f.brightText(), u"l0,L9,"_s);

        f.reject();
    }
}

// Releasing the left button over the slider sends its level, unsaved: after a click on the groove
// (moved or not) and after a drag to the end; the close box of a serial screen closes the port the
// dialog opened.
TEST_F(ControllerTools, SliderReleaseSendsAndCloseReleasesTheSerialPort)
{
    TAdjustBrightForm &f = *AdjustBrightForm;
    select(2);
    f.show();
    f.Timer1->stop();
    f.RadioBUNAotuBright->setChecked(true);
    f.TrackBar1->setValue(5);
    QSlider *slider = f.TrackBar1;
    auto mouse = [slider](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), slider->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &e);
    };
    const QPoint groove(slider->width() - 3, slider->height() / 2);
    mouse(QEvent::MouseButtonPress, groove, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, groove, Qt::NoButton);
    const QByteArray clicked = "l0,L"_ba + QByteArray::number(slider->value()) + ",";
    EXPECT_EQ(sent(20), QList<QByteArray>{clicked});
    EXPECT_EQ(panel2(), u"亮度调节成功！"_s);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(WriteAndSendForm->CommOpen());

    // A drag from the handle to the right end.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QPoint handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    mouse(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(slider->width() + 40, handle.y()), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(slider->width() + 40, handle.y()), Qt::NoButton);
    EXPECT_EQ(slider->value(), 15);
    EXPECT_EQ(sent(20), (QList<QByteArray>{clicked, "l0,L15,"}));
    EXPECT_EQ(card.count(22), 0);

    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(WriteAndSendForm->CommOpen());
}

// While a request waits the dialog's controls are off and a close is held back; after it the
// close goes through.
TEST_F(ControllerTools, ControlsOffAndCloseHeldWhileARequestWaits)
{
    TAdjustBrightForm &f = *AdjustBrightForm;
    f.show();
    f.Timer1->stop();
    card.setBehaviour(20, B::Silent);
    bool okEnabled = true;
    bool visibleAfterClose = false;
    QTimer::singleShot(0, &f, [&] {
        okEnabled = f.ButOk->isEnabled();
        f.close();
        visibleAfterClose = f.isVisible();
        f.ButOkClick(); // a second request is not started
    });
    f.ButOkClick();
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(sent(20).size(), 3); // one request, three transmissions
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.ButOk->isEnabled());
    f.close();
    EXPECT_FALSE(f.isVisible());
}

// ---- Timed on/off

TEST_F(ControllerTools, ScheduleRequestTexts)
{
    using R = TOpenAndCloseScrForm::Repeat;
    const std::array<bool, 7> all{true, true, true, true, true, true, true};
    // Sunday .. Saturday: Monday and Friday only.
    const std::array<bool, 7> monFri{false, true, false, false, false, true, false};
    EXPECT_EQ(TOpenAndCloseScrForm::scheduleFlags(R::Once, monFri), u"1-1-1-1-1-1-1-1-1-1-1-1-1-1"_s);
    EXPECT_EQ(TOpenAndCloseScrForm::scheduleFlags(R::EveryDay, monFri), u"1-0-0-0-1-1-1-1-1-1-1-1-1-1"_s);
    EXPECT_EQ(TOpenAndCloseScrForm::scheduleFlags(R::EveryMonth, monFri), u"1-0-0-1-1-1-1-1-1-1-1-1-1-1"_s);
    EXPECT_EQ(TOpenAndCloseScrForm::scheduleFlags(R::Custom, all), u"1-0-0-0-1-1-1-1-1-1-1-1-1-1"_s);
    EXPECT_EQ(TOpenAndCloseScrForm::scheduleFlags(R::Custom, monFri), u"1-0-0-0-1-1-1-0-1-0-0-0-1-0"_s);
    EXPECT_EQ(TOpenAndCloseScrForm::scheduleItem(u'N', u"F"_s, QDate(2012, 3, 5), QTime(7, 5, 9)),
              u"NF-2012-3-5-07-05-09,"_s);

    // From the controls: the custom radio and weekday boxes, the pickers; the switch off.
    TOpenAndCloseScrForm &f = *OpenAndCloseScrForm;
    f.RadioButton1->setChecked(true);
    f.RadioButton2->setChecked(true);
    f.CheckBCloseOpenScr->setChecked(true);
    f.RadioBCustom->setChecked(true);
    EXPECT_TRUE(f.CheckBWeek1->isEnabled());
    for (QCheckBox *day : {f.CheckBWeek1, f.CheckBWeek2, f.CheckBWeek3, f.CheckBWeek4, f.CheckBWeek5, f.CheckBWeek6,
                           f.CheckBWeek7})
        day->setChecked(day == f.CheckBWeek1 || day == f.CheckBWeek5);
    f.DateOpen->setDate(QDate(2012, 3, 5));
    f.TimeOpen->setTime(QTime(7, 5, 9));
    f.DateClose->setDate(QDate(2012, 3, 5));
    f.TimeClose->setTime(QTime(18, 0, 0));
    EXPECT_EQ(f.scheduleText(), u"N1-0-0-0-1-1-1-0-1-0-0-0-1-0-2012-3-5-07-05-09,"
                                "F1-0-0-0-1-1-1-0-1-0-0-0-1-0-2012-3-5-18-00-00,"_s);
    f.RadioBEveryDay->setChecked(true);
    EXPECT_FALSE(f.CheckBWeek1->isEnabled());
    EXPECT_TRUE(f.scheduleText().startsWith(u"N1-0-0-0-1-1-1-1-1-1-1-1-1-1-2012-3-5-07-05-09,F"_s));
    f.CheckBCloseOpenScr->setChecked(false);
    EXPECT_FALSE(f.DateOpen->isEnabled());
    EXPECT_EQ(f.scheduleText(), u"N0,F0,"_s);

    // The close picker's start: an hour later, but not past the day's end.
    EXPECT_EQ(TOpenAndCloseScrForm::defaultCloseTime(QTime(10, 15, 30)), QTime(11, 15, 30));
    EXPECT_EQ(TOpenAndCloseScrForm::defaultCloseTime(QTime(23, 40, 0)), QTime(23, 40, 0));
}

// 发送 sends the schedule, saves it and closes; a refused request keeps the dialog open.
TEST_F(ControllerTools, ScheduleSendAndSave)
{
    TOpenAndCloseScrForm &f = *OpenAndCloseScrForm;
    select(2);
    f.show();
    f.Timer1->stop();
    f.RadioButton1->setChecked(true);
    f.RadioButton1Click();
    EXPECT_FALSE(f.ButOK->isEnabled());
    f.RadioButton2->setChecked(true);
    EXPECT_TRUE(f.ButOK->isEnabled());
    EXPECT_FALSE(f.Button1->isEnabled());
    f.CheckBCloseOpenScr->setChecked(false);
    card.setBehaviour(20, B::Refuse);
    f.ButOKClick();
    EXPECT_EQ(panel2(), u"定时开关屏发送失败！"_s);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(card.count(22), 0);
    card.setBehaviour(20, B::Answer);
    card.received.clear();
    f.ButOKClick();
    EXPECT_EQ(panel2(), u"定时开关屏发送成功！"_s);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(sent(20), QList<QByteArray>{"N0,F0,"});
    EXPECT_EQ(card.dataOf(22), QList<QByteArray>{"SAVE_DISPLAY_PARA"});
    // The close let the serial port go.
    EXPECT_FALSE(WriteAndSendForm->CommOpen());
}

// The read-back: a once, a monthly and a daily schedule, the switch off, silence, a damaged item.
TEST_F(ControllerTools, ScheduleReadBack)
{
    TOpenAndCloseScrForm &f = *OpenAndCloseScrForm;
    f.show();
    f.Timer1->stop();
    struct Case {
        const char16_t *reply;
        QRadioButton *radio;
        bool allDays;
    };
    const Case cases[] = {
        {u"N1-1-1-1-1-1-1-1-1-1-1-1-1-1-2011-1-2-08-30-00,F1-1-1-1-1-1-1-1-1-1-1-1-1-1-2011-1-3-18-00-00,",
         f.RadioBOnlyOne, true},
        {u"N1-0-0-1-1-1-1-1-1-1-1-1-1-1-2011-1-2-08-30-00,F1-0-0-1-1-1-1-1-1-1-1-1-1-1-2011-1-3-18-00-00,",
         f.RadioBEveryMonth, true},
        {u"N1-0-0-0-1-1-1-1-1-1-1-1-1-1-2011-1-2-08-30-00,F1-0-0-0-1-1-1-1-1-1-1-1-1-1-2011-1-3-18-00-00,",
         f.RadioBCustom, true},
        {u"N1-0-0-0-1-1-1-0-1-0-0-0-1-0-2011-1-2-08-30-00,F1-0-0-0-1-1-1-0-1-0-0-0-1-0-2011-1-3-18-00-00,",
         f.RadioBCustom, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.reply).toStdString());
        f.CheckBCloseOpenScr->setChecked(false);
        f.RadioBEveryDay->setChecked(true);
        card.schedule = QString::fromUtf16(c.reply);
        f.Timer1Timer();
        EXPECT_TRUE(f.CheckBCloseOpenScr->isChecked());
        EXPECT_TRUE(c.radio->isChecked());
        EXPECT_TRUE(f.CheckBWeek1->isChecked());
        EXPECT_TRUE(f.CheckBWeek5->isChecked());
        EXPECT_EQ(f.CheckBWeek2->isChecked(), c.allDays);
        EXPECT_EQ(f.CheckBWeek7->isChecked(), c.allDays);
        EXPECT_EQ(f.DateOpen->date(), QDate(2011, 1, 2));
        EXPECT_EQ(f.TimeOpen->time(), QTime(8, 30, 0));
        EXPECT_EQ(f.DateClose->date(), QDate(2011, 1, 3));
        EXPECT_EQ(f.TimeClose->time(), QTime(18, 0, 0));
        EXPECT_EQ(f.Label2->text(), u"显示屏已打开"_s);
        EXPECT_TRUE(f.ButOK->isEnabled());
        EXPECT_TRUE(f.GroupBox2->isEnabled());
    }
    // The switch off unchecks the box and leaves the pickers.
    card.schedule = u"N0,F0,"_s;
    f.Timer1Timer();
    EXPECT_FALSE(f.CheckBCloseOpenScr->isChecked());
    EXPECT_EQ(f.DateOpen->date(), QDate(2011, 1, 2));

    // No answer: the text says so and the controls stay.
    card.setBehaviour(21, B::Silent);
    f.Timer1Timer();
    card.setBehaviour(21, B::Answer);
    EXPECT_EQ(f.Label2->text(), u"无法获取信息"_s);
    EXPECT_FALSE(f.CheckBCloseOpenScr->isChecked());
    EXPECT_TRUE(f.ButOK->isEnabled());

    // A damaged item ends the walk there: nothing of it, nothing after it.
    card.schedule = u"N1-0-0-x-1,F1-0-0-0-1-1-1-1-1-1-1-1-1-1-2015-1-3-18-00-00,"_s;
    f.Timer1Timer();
    EXPECT_FALSE(f.CheckBCloseOpenScr->isChecked());
    EXPECT_EQ(f.DateClose->date(), QDate(2011, 1, 3));
    EXPECT_TRUE(f.ButOK->isEnabled());
    card.schedule = u"N1-0-0-0-1-1-1-1-1-1-1-1-1-1-2015-13-3-18-00-00,"_s;
    f.Timer1Timer();
    EXPECT_FALSE(f.CheckBCloseOpenScr->isChecked());
}

// 开屏 / 关屏 switch at once and let the link go; the state text follows the card's answer only.
TEST_F(ControllerTools, DisplayOnOffNow)
{
    TOpenAndCloseScrForm &f = *OpenAndCloseScrForm;
    select(2);
    f.show();
    f.Timer1->stop();
    f.RadioButton1->setChecked(true);
    f.Button2Click();
    EXPECT_FALSE(card.screenOn);
    EXPECT_EQ(f.Label2->text(), u"显示屏已关闭"_s);
    EXPECT_FALSE(WriteAndSendForm->CommOpen());
    card.setBehaviour(20, B::Refuse);
    f.Button1Click();
    EXPECT_EQ(f.Label2->text(), u"显示屏已关闭"_s);
    EXPECT_EQ(panel2(), u"打开显示屏失败！"_s);
    card.setBehaviour(20, B::Answer);
    f.Button1Click();
    EXPECT_TRUE(card.screenOn);
    EXPECT_EQ(f.Label2->text(), u"显示屏已打开"_s);

    // A network screen without its address: the message, nothing sent.
    select(3);
    const qsizetype before = sent(20).size();
    prompts.expect(u"IP或者端口错误"_s);
    f.Button2Click();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(sent(20).size(), before);
}

// ---- Clock

TEST_F(ControllerTools, ClockSendsThePickedTimeAndClosesTheSerialPort)
{
    TAdjustDateTimeForm &f = *AdjustDateTimeForm;
    select(2);
    f.show();
    // The first showing sends the dialog's own date and time (a Thursday).
    f.ButOKClick();
    EXPECT_EQ(card.clock, u"D2009-8-6-4,T15:55:19,"_s);
    EXPECT_EQ(panel2(), u"校时成功！"_s);
    EXPECT_FALSE(WriteAndSendForm->CommOpen());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.ButOK->isEnabled());

    f.DateTimePicker1->setDate(QDate(2012, 1, 1));
    f.DateTimePicker2->setTime(QTime(0, 0, 7));
    select(1);
    card.setBehaviour(22, B::Refuse);
    f.ButOKClick();
    EXPECT_EQ(card.clock, u"D2012-1-1-0,T00:00:07,"_s);
    EXPECT_EQ(panel2(), u"校时失败！"_s);
    card.setBehaviour(22, B::Answer);
    card.setBehaviour(20, B::Refuse);
    const int saves = card.count(22);
    f.ButOKClick();
    EXPECT_EQ(sent(22).size(), saves); // no save after a refused clock
    card.setBehaviour(20, B::Answer);

    f.ButGetLocatTimeClick();
    EXPECT_EQ(f.DateTimePicker1->date(), QDate::currentDate());
    f.reject();
}

// ---- The main window's commands

TEST_F(ControllerTools, MenuCommandsOpenTheDialogsModally)
{
    struct Entry {
        void (TMainForm::*command)();
        QDialog *dialog;
        bool emptiesPanel2;
    };
    const Entry entries[] = {{&TMainForm::NAdjustBrightClick, AdjustBrightForm, true},
                             {&TMainForm::NAdjustTimeClick, AdjustDateTimeForm, true},
                             {&TMainForm::NOpenScrClick, OpenAndCloseScrForm, false},
                             {&TMainForm::NOpenCloseScrClick, OpenAndCloseScrForm, false}};
    for (const Entry &e : entries) {
        MainForm->setStatusText(2, u"x"_s);
        bool modal = false;
        QString panel;
        QTimer::singleShot(0, e.dialog, [&] {
            modal = e.dialog->isVisible() && QApplication::activeModalWidget() == e.dialog;
            panel = panel2();
            e.dialog->reject();
        });
        (MainForm->*e.command)();
        EXPECT_TRUE(modal) << e.dialog->objectName().toStdString();
        EXPECT_EQ(panel.isEmpty(), e.emptiesPanel2) << e.dialog->objectName().toStdString();
    }
}
