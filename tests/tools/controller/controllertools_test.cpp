// The controller tool dialogs as a user drives them, against the fake card: screen 1 is reached
// over UDP, screen 2 over a pseudo-terminal, screen 3 is a network screen without an address.

#include "app/startup.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "link/macaddress.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "scriptedprompts.h"
#include "settings/tform2.h"
#include "settings/tscrsettingform.h"
#include "shell/languageinuse.h"
#include "tempdir.h"
#include "tools/tadjustbrightform.h"
#include "tools/tadjustdatetimeform.h"
#include "tools/tform_mac.h"
#include "tools/tlockscrform.h"
#include "tools/topenandclosescrform.h"
#include "tools/tusb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QValidator>
#include <functional>
#include <gtest/gtest.h>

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
        for (QDialog *d : std::initializer_list<QDialog *>{AdjustBrightForm, OpenAndCloseScrForm, AdjustDateTimeForm,
                                                           LockScrForm, Form_Mac})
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

        // Automatic with an offset the list has no item for (7 is what OK sends for none): the
        // mode stays automatic with no item chosen, and OK untouched sends 7, never manual 15.
        for (const int offset : {7, 9, -1, 100}) {
            SCOPED_TRACE(offset);
            f.RadioBUNAotuBright->setChecked(true);
            f.CombBright->setCurrentIndex(3);
            card.levelSmall = 1;
            card.levelBig = offset;
            f.Timer1Timer();
            EXPECT_TRUE(f.RadioBAotuBright->isChecked());
            EXPECT_EQ(f.CombBright->currentIndex(), -1);
            EXPECT_TRUE(f.CombBright->isEnabled());
            EXPECT_EQ(f.brightText(), u"l1,L7,"_s);
        }
        card.received.clear();
        f.ButOkClick();
        EXPECT_EQ(sent(20), QList<QByteArray>{"l1,L7,"});
        EXPECT_EQ(card.dataOf(22), QList<QByteArray>{"SAVE_DISPLAY_PARA"});
        EXPECT_FALSE(f.isVisible());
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

// While a request waits the dialog's controls are off and a close (close box, Esc, 取消) is held
// back: the waiting handler ends its work, then the close is carried out without a second close,
// and the serial port the dialog held is let go.
TEST_F(ControllerTools, CloseWhileARequestWaitsIsCarriedOutAfterIt)
{
    TAdjustBrightForm &f = *AdjustBrightForm;
    const std::pair<const char *, std::function<void()>> closes[] = {
        {"close box", [&] { f.close(); }},
        {"Esc",
         [&] {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&f, &esc);
         }},
        {"取消", [&] { f.ButCancleClick(); }},
    };
    for (const auto &[how, close] : closes) {
        SCOPED_TRACE(how);
        select(2);
        f.show();
        f.Timer1->stop();
        card.setBehaviour(20, B::Silent);
        card.received.clear();
        bool okEnabled = true;
        bool visibleAfterClose = false;
        QTimer::singleShot(0, &f, [&] {
            okEnabled = f.ButOk->isEnabled();
            close();
            visibleAfterClose = f.isVisible();
            f.ButOkClick(); // a second request is not started
        });
        f.ButOkClick();
        EXPECT_FALSE(okEnabled);
        EXPECT_TRUE(visibleAfterClose);
        EXPECT_EQ(sent(20).size(), 3);            // one request, three transmissions
        EXPECT_EQ(panel2(), u"亮度调节失败！"_s); // the handler ended its work first
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(WriteAndSendForm->CommOpen());
        EXPECT_TRUE(f.ButOk->isEnabled());
        card.setBehaviour(20, B::Answer);
    }

    // A request that closes the dialog itself (OK after a send) leaves nothing held for the next
    // showing.
    select(1);
    f.show();
    f.Timer1->stop();
    card.setHandler(20, [&](const FakeCard::Request &) {
        f.close();
        return std::optional<QByteArray>();
    });
    f.ButOkClick();
    card.clearHandler(20);
    EXPECT_FALSE(f.isVisible());
    f.show();
    f.Timer1->stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    f.reject();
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

// Every date picker of the tools shows one form, the program's (what is sent keeps its own).
TEST_F(ControllerTools, DatePickersShowOneForm)
{
    for (QDialog *window : std::initializer_list<QDialog *>{OpenAndCloseScrForm, AdjustDateTimeForm, USB}) {
        const QList<QDateEdit *> pickers = window->findChildren<QDateEdit *>();
        EXPECT_FALSE(pickers.isEmpty()) << window->objectName().toStdString();
        for (QDateEdit *picker : pickers) {
            SCOPED_TRACE(window->objectName().toStdString() + " " + picker->objectName().toStdString());
            // The windows are the program's own: the date they hold is put back for later tests.
            const QDate held = picker->date();
            picker->setDate(QDate(2012, 3, 5));
            EXPECT_EQ(picker->text(), u"2012-3-5"_s);
            picker->setDate(QDate(2024, 11, 25));
            EXPECT_EQ(picker->text(), u"2024-11-25"_s);
            picker->setDate(held);
        }
    }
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
                             {&TMainForm::NOpenCloseScrClick, OpenAndCloseScrForm, false},
                             {&TMainForm::NLockScrClick, LockScrForm, false},
                             {&TMainForm::UpdateMacClick, Form_Mac, false},
                             {&TMainForm::MAC1Click, Form_Mac, false}};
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

// ---- Lock

// The request of each operation, the day range (0 and 366 sent, 367 refused), passwords holding
// "," refused before anything is sent, and a refused change that sends no save.
TEST_F(ControllerTools, LockRequestsAndInputRules)
{
    TLockScrForm &f = *LockScrForm;
    select(2);
    f.show();
    f.RadioBLockScr->setChecked(true);
    struct Case {
        const char16_t *password;
        const char16_t *days;
        const char16_t *sent; // nullptr: refused with `message`, nothing sent
        const char16_t *message;
    };
    const Case cases[] = {
        {u"abc123", u"0", u"Vabc123,T1-0,", u"锁屏成功"},
        {u"abc123", u"30", u"Vabc123,T1-30,", u"锁屏成功"},
        {u"abc123", u"366", u"Vabc123,T1-366,", u"锁屏成功"},
        {u"密码é1", u"30", u"V密码é1,T1-30,", u"锁屏成功"}, // sent as GBK
        {u"abc123", u"367", nullptr, u"请输入密码"},
        {u"", u"30", nullptr, u"请输入密码"},
        {u"abc", u"", nullptr, u"请输入密码"},
        {u"ab,c", u"30", nullptr, u"密码中不能使用“,”！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.password).toStdString() + " " + QString::fromUtf16(c.days).toStdString());
        card.received.clear();
        f.EditPwd->setText(QString::fromUtf16(c.password));
        f.EditLockDay->setText(QString::fromUtf16(c.days));
        prompts.expect(QString::fromUtf16(c.message));
        f.ButSureClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(sent(12), c.sent ? QList<QByteArray>{Gbk::encode(QString::fromUtf16(c.sent))} : QList<QByteArray>{});
    }
    // The serial port is let go after each operation.
    EXPECT_FALSE(WriteAndSendForm->CommOpen());

    // A typed letter or minus sign never reaches the day count; "%", "'" and "." do, and then
    // fail the conversion with nothing sent.
    const QValidator *days = f.EditLockDay->validator();
    QString typed = u"3a-"_s;
    int at = 0;
    EXPECT_EQ(days->validate(typed, at), QValidator::Invalid);
    typed = u"3%'."_s;
    EXPECT_NE(days->validate(typed, at), QValidator::Invalid);
    f.EditPwd->setText(u"abc"_s);
    f.EditLockDay->setText(u"3."_s);
    card.received.clear();
    prompts.expect(u"不是有效的整数值"_s);
    f.ButSureClick();
    EXPECT_EQ(sent(12), QList<QByteArray>{});

    // Switching the operation empties the passwords and keeps the day count.
    f.EditLockDay->setText(u"45"_s);
    f.RadioBUnLockScr->setChecked(true);
    EXPECT_TRUE(f.EditPwd->text().isEmpty());
    EXPECT_EQ(f.EditLockDay->text(), u"45"_s);
    EXPECT_FALSE(f.EditLockDay->isEnabled());
    f.EditPwd->setText(u"锁屏"_s);
    card.received.clear();
    prompts.expect(u"解锁成功"_s);
    f.ButSureClick();
    EXPECT_EQ(sent(12), QList<QByteArray>{Gbk::encode(u"V锁屏,T0,")});

    f.RadioBChangPwd->setChecked(true);
    EXPECT_FALSE(f.EditPwd->isEnabled());
    EXPECT_TRUE(f.EditNewPwd->isEnabled());
    f.EditOldPwd->setText(u"abc"_s);
    f.EditNewPwd->setText(u"xyz"_s);
    card.received.clear();
    card.setBehaviour(12, B::Refuse);
    prompts.expect(u"修改密码失败"_s);
    f.ButSureClick();
    EXPECT_EQ(sent(8), QList<QByteArray>{});
    card.setBehaviour(12, B::Answer);
    prompts.expect(u"修改密码成功"_s);
    f.ButSureClick();
    EXPECT_EQ(sent(12).last(), "Vabc,Sxyz,");
    EXPECT_EQ(card.dataOf(8), QList<QByteArray>{"SAVE_VENDOE_CARD_PARA"});
    // Passwords: at most 6 characters, any that GBK holds (a card locked elsewhere with a Chinese
    // password is unlocked here); "," is typed and refused on 确定.
    for (QLineEdit *edit : {f.EditPwd, f.EditOldPwd, f.EditNewPwd}) {
        EXPECT_EQ(edit->maxLength(), 6);
        for (const auto &[input, state] :
             {std::pair{u"锁屏a,1"_s, QValidator::Acceptable}, std::pair{u"ab\U0001F600"_s, QValidator::Invalid},
              std::pair{u"ab\u0007"_s, QValidator::Invalid}}) {
            typed = input;
            EXPECT_EQ(edit->validator()->validate(typed, at), state) << typed.toStdString();
        }
    }
    f.reject();
}

// Every password an operation sends is checked for ",": a "," in any of them is refused with its
// own message and nothing goes to the card; without it the same inputs are sent.
TEST_F(ControllerTools, LockRefusesACommaInEveryPasswordItSends)
{
    TLockScrForm &f = *LockScrForm;
    select(1);
    f.show();
    const struct {
        const char *what;
        QRadioButton *operation;
        QLineEdit *withComma;
        QByteArray sent; // the request once the "," is gone
    } cases[] = {
        {"lock", f.RadioBLockScr, f.EditPwd, "Vab,T1-30,"},
        {"unlock", f.RadioBUnLockScr, f.EditPwd, "Vab,T0,"},
        {"old password", f.RadioBChangPwd, f.EditOldPwd, "Vab,Sxyz,"},
        {"new password", f.RadioBChangPwd, f.EditNewPwd, "Vabc,Sab,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.operation->setChecked(true);
        f.EditPwd->setText(u"abc"_s);
        f.EditLockDay->setText(u"30"_s);
        f.EditOldPwd->setText(u"abc"_s);
        f.EditNewPwd->setText(u"xyz"_s);
        c.withComma->setText(u"a,b"_s);
        card.received.clear();
        prompts.expect(u"密码中不能使用“,”！"_s);
        f.ButSureClick();
        EXPECT_TRUE(prompts.allAnswered());
        card.takeWaiting();
        EXPECT_TRUE(card.received.isEmpty());

        c.withComma->setText(u"ab"_s);
        prompts.expect(u"成功"_s);
        f.ButSureClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(sent(12), QList<QByteArray>{c.sent});
    }
    f.reject();
}

// ---- MAC

// Every opening shows a new generated MAC; a read shows the card's; a write sends its digits
// and leaves the serial link open; the network choice shows the screen's address fields.
TEST_F(ControllerTools, MacReadGenerateWrite)
{
    TForm_Mac &f = *Form_Mac;
    select(2);
    f.show();
    const QString first = f.Mac->text();
    EXPECT_TRUE(MacAddress::MacDigits(first).has_value());
    EXPECT_TRUE(f.Ed_IP->isHidden());
    f.reject();
    f.show();
    EXPECT_NE(f.Mac->text(), first);

    card.mac = u"058016254124065155"_s;
    f.bt_ReadClick();
    EXPECT_EQ(f.Mac->text(), u"3A-10-FE-7C-41-9B"_s);
    EXPECT_TRUE(WriteAndSendForm->CommOpen());
    // Bytes below 16 show with two digits, and the address read is the address written back.
    card.mac = u"000022051000000001"_s;
    f.bt_ReadClick();
    EXPECT_EQ(f.Mac->text(), u"00-16-33-00-00-01"_s);
    prompts.expect(u"修改MAC地址成功！"_s);
    f.bt_UpClick();
    EXPECT_EQ(sent(0).last(), "M000022051000000001,");

    f.bt_PorClick();
    const QString generated = f.Mac->text();
    prompts.expect(u"修改MAC地址成功！"_s);
    f.bt_UpClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(sent(0).last(), "M"_ba + MacAddress::MacDigits(generated)->toLatin1() + ",");
    EXPECT_TRUE(WriteAndSendForm->CommOpen());

    // A card's odd reply that is no MAC: the conversion error, nothing sent.
    f.Mac->setText(u"3A-10-FE"_s);
    card.received.clear();
    prompts.expect(u"不是有效的整数值"_s);
    f.bt_UpClick();
    EXPECT_EQ(sent(0), QList<QByteArray>{});

    // 网络通讯 shows the screen's address; a screen without "IP" leaves it empty.
    select(1);
    f.com_Type->setCurrentIndex(1);
    EXPECT_FALSE(f.Ed_IP->isHidden());
    EXPECT_TRUE(f.Com_Baud->isHidden());
    EXPECT_FALSE(f.com_address->isEnabled());
    EXPECT_EQ(f.Ed_IP->text(), card.udpAddress());
    f.com_Type->setCurrentIndex(0);
    select(3);
    f.com_Type->setCurrentIndex(1);
    EXPECT_TRUE(f.Ed_IP->text().isEmpty());
    EXPECT_EQ(f.ed_port->text(), u"5050"_s);
    f.com_Type->setCurrentIndex(0);
    EXPECT_TRUE(f.Ed_IP->isHidden());
    EXPECT_FALSE(f.com_address->isEnabled());
    f.reject();
}

namespace {

// What a list the user cannot open shows: its item, or the text it shows in place of one.
QString shown(const QComboBox *list)
{
    return list->currentIndex() >= 0 ? list->currentText() : list->placeholderText();
}

// The keys a user would try on a control: a step through a list, typing, deleting.
void tryToChange(QWidget *control)
{
    for (const auto &[key, text] : {std::pair{Qt::Key_Down, QString()}, std::pair{Qt::Key_End, QString()},
                                    std::pair{Qt::Key_9, u"9"_s}, std::pair{Qt::Key_Backspace, QString()}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(control, &press);
    }
}

} // namespace

// The link fields show the link a read or a write of the selected screen takes (its "Communicate",
// "Comm", "Baud", "CardAddress", "IP", "Port"), at every opening from the menu, the first one
// making the window; none of them takes a change.
TEST_F(ControllerTools, MacWindowShowsTheSelectedScreensLinkAndTakesNoChange)
{
    // From the unmade window: the menu command makes it.
    TForm_Mac *const earlier = Form_Mac.existing();
    Form_Mac = nullptr;
    const auto restore = qScopeGuard([earlier] {
        if (earlier) {
            delete Form_Mac.existing();
            Form_Mac = earlier;
        }
    });
    const QString udpPort = QString::number(card.udpPort());
    const struct {
        const char *what;
        int screen;
        QList<std::pair<QString, QString>> keys;        // written to the screen's section first
        QString type, port, baud, address, ip, udpPort; // ip and udpPort: network screens only
    } cases[] = {
        {"serial", 2, {}, u"串口通讯"_s, u"COM3"_s, u"115200"_s, u"1"_s, {}, {}},
        {"network", 1, {}, u"网络通讯"_s, {}, {}, u"1"_s, card.udpAddress(), udpPort},
        {"serial, other values",
         2,
         {{u"Comm"_s, u"5"_s}, {u"Baud"_s, u"1"_s}, {u"CardAddress"_s, u"7"_s}},
         u"串口通讯"_s,
         u"COM6"_s,
         u"19200"_s,
         u"7"_s,
         {},
         {}},
        {"serial, beyond the lists",
         2,
         {{u"Comm"_s, u"11"_s}, {u"CardAddress"_s, u"1001"_s}},
         u"串口通讯"_s,
         u"COM12"_s,
         u"19200"_s,
         u"1001"_s,
         {},
         {}},
        {"serial, damaged keys",
         2,
         {{u"Comm"_s, u"2147483647"_s}, {u"Baud"_s, u"-3"_s}, {u"CardAddress"_s, u"x"_s}},
         u"串口通讯"_s,
         u"COM2147483648"_s,
         u"115200"_s,
         u"1"_s,
         {},
         {}},
        {"network without an address", 3, {}, u"网络通讯"_s, {}, {}, u"1"_s, {}, u"5050"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[key, value] : c.keys)
            openProject().ProjectIni->writeString(u"Scr"_s + QString::number(c.screen), key, value);
        select(c.screen, true);
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            TForm_Mac &f = *Form_Mac;
            const bool network = !c.ip.isNull() || !c.udpPort.isNull();
            const auto expectShown = [&] {
                EXPECT_EQ(f.com_Type->currentText(), c.type);
                EXPECT_EQ(shown(f.com_address), c.address);
                if (network) {
                    EXPECT_EQ(f.Ed_IP->text(), c.ip);
                    EXPECT_EQ(f.ed_port->text(), c.udpPort);
                } else {
                    EXPECT_EQ(shown(f.Box_Com), c.port);
                    EXPECT_EQ(shown(f.Com_Baud), c.baud);
                }
            };
            expectShown();
            EXPECT_EQ(f.Ed_IP->isHidden(), !network);
            EXPECT_EQ(f.ed_port->isHidden(), !network);
            EXPECT_EQ(f.Com_Baud->isHidden(), network);
            for (QComboBox *list : {f.com_Type, f.Box_Com, f.Com_Baud, f.com_address})
                EXPECT_FALSE(list->isEnabled()) << list->objectName().toStdString();
            for (QLineEdit *edit : {f.Ed_IP, f.ed_port})
                EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
            for (QWidget *control :
                 std::initializer_list<QWidget *>{f.com_Type, f.Box_Com, f.Com_Baud, f.com_address, f.Ed_IP, f.ed_port})
                tryToChange(control);
            expectShown();
            f.reject();
        });
        MainForm->UpdateMacClick();
        EXPECT_TRUE(ran);
    }
}

// 读取参数 shows the card's MAC in 高级设置 with a "-" after every group; 修改 with nothing
// touched then writes that MAC and the network block to the card and reports success.
TEST_F(ControllerTools, NetworkSettingsWriteTheMacReadFromTheCard)
{
    select(1);
    card.mac = u"058016254124065155"_s;
    card.params = {{u'P', QString::number(card.udpPort())}};
    ScrSettingForm->show();
    const auto close = qScopeGuard([] {
        if (ScrSettingForm->isVisible())
            ScrSettingForm->reject();
    });
    auto *read = ScrSettingForm->findChild<QPushButton *>(u"Button6"_s);
    ASSERT_TRUE(read && read->isEnabled());
    prompts.expect(u"未知的扫描方式"_s, PromptAnswer::No); // the card's scan is none of the library's
    read->click();
    EXPECT_TRUE(prompts.allAnswered());
    auto *mac = Form2->findChild<QLineEdit *>(u"Edit5"_s);
    ASSERT_NE(mac, nullptr);
    EXPECT_EQ(mac->text(), u"3A-10-FE-7C-41-9B-"_s);

    card.takeWaiting();
    card.received.clear();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        prompts.expect(u"修改成功！"_s);
        Form2->findChild<QPushButton *>(u"Button1"_s)->click();
        EXPECT_TRUE(prompts.allAnswered());
        if (Form2->isVisible())
            Form2->reject();
    });
    ScrSettingForm->findChild<QPushButton *>(u"Button2"_s)->click(); // 高级设置
    EXPECT_TRUE(ran);
    EXPECT_EQ(sent(0), QList<QByteArray>{"M058016254124065155,"});
    const QList<QByteArray> block = card.dataOf(10);
    ASSERT_EQ(block.size(), 1);
    EXPECT_EQ(block[0], ",P" + QByteArray::number(card.udpPort()) + ",G192168001001,n255255255000");
    EXPECT_EQ(card.count(8), 2); // saved after the MAC and after the block
}
