// The clock-family frames in the property window: selecting an area fills its frame and draws
// it, leaving the project file byte for byte; one edit writes all of the frame's keys.

#include "app/tmainform.h"
#include "areas/clock/clockhooks.h"
#include "areas/clock/tframecartoon.h"
#include "areas/clock/tframelunarcalendar.h"
#include "areas/clock/tframeplate.h"
#include "areas/clock/tframetemperature.h"
#include "areas/clock/tframetime.h"
#include "clipmaker.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/canvas.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/updown.h"
#include "screen/areahooks.h"
#include "screen/areaimage.h"
#include "screen/tframelocat.h"
#include "screen/previewtable.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "scriptedprompts.h"
#include "settings/tscrsettingform.h"
#include "tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

class ClockWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppDirs::setCurrent(AppDirs(dir.file(u"prog"_s), dir.file(u"user"_s), dir.file(u"scratch"_s)));
        ShowForm = new TShowForm;
        ProForm = new TProForm;
        TreeVForm = new TTreeVForm;
        ScrSettingForm = new TScrSettingForm;
        MainForm = new TMainForm;
        QString text = u"[scrnum]\nscrnum=1\n[Scr1]\nname=屏\nScrWidth=512\nScrHeigth=256\nactnum=1\n"
                       u"[Scr1j1]\nname=节目\nDnum=8\n"_s;
        const int types[] = {6, 7, 8, 9, 10, 11, 12, 13};
        const QString timeKeys = u"textfont=宋体/11/0/0/0/0/0/0/2\ndatetype=宋体/11/0/0/0/0/0/0/0\n"
                                 u"datatext1=20Yy年Mm月Dd日\ndatatime1=Hh时Nn分Ss秒\n"
                                 u"weektype=宋体/11/0/31/15/1/0/0/0/0\ntimetype=宋体/11/0/7/30/0/0/0/0/0\n"
                                 u"CheckDate=1\nCheckTime=1\nRadio1Check=0\nRadio2Check=1\n"_s;
        for (int a = 1; a <= 8; ++a) {
            text += u"[Scr1j1t%1]\nname=区%1\ntype=%2\nleft=%3\ntop=%4\nwith=128\nheigth=64\n"_s.arg(a)
                        .arg(types[a - 1])
                        .arg(((a - 1) % 4) * 128)
                        .arg(((a - 1) / 4) * 64);
            if (a == 1) // the time area has the keys its add command writes
                text += timeKeys;
        }
        project = dir.write(u"p/Project.ini"_s, Gbk::encode(text));
        MainForm->LoadProject(project);
        openProject().ProjectLoaded = true;
    }
    void TearDown() override
    {
        delete MainForm;
        delete ScrSettingForm;
        delete TreeVForm;
        delete ProForm;
        delete ShowForm;
        MainForm = nullptr;
        ScrSettingForm = nullptr;
        TreeVForm = nullptr;
        ProForm = nullptr;
        ShowForm = nullptr;
    }
    QTreeWidgetItem *area(int a) { return TreeVForm->TreeView1->topLevelItem(0)->child(0)->child(a - 1); }
    // Selects each of the eight areas in turn and hands over every frame of the property window
    // then shown, but the location frame.
    void forEachShownAreaFrame(const std::function<void(QWidget *)> &look)
    {
        for (int a = 1; a <= 8; ++a) {
            TreeVForm->selectNode(area(a));
            QApplication::processEvents();
            for (QWidget *frame : ProForm->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
                if (frame->isVisible() && frame->objectName() != u"FrameLocat1"_s)
                    look(frame);
        }
    }
    static std::set<WinColor> colours(const QImage &image)
    {
        std::set<WinColor> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                out.insert(Canvas::pixel(image, x, y));
        return out;
    }
    // The section's keys after the six base keys, in file order.
    QStringList keys(const QString &section) const
    {
        IniFile ini(project);
        QStringList lines = ini.readSectionValues(section);
        lines.erase(lines.begin(), lines.begin() + 6);
        return lines;
    }

    TempDir dir;
    QString project;
};

void key(QWidget *to, int code, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(to, &release);
    QApplication::processEvents();
}

// Brings the tab page that holds the widget to the front, so it can take the focus.
void reveal(QWidget *widget)
{
    for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
            if (tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
}

} // namespace

TEST_F(ClockWindows, SelectingEachAreaDrawsItAndWritesNothing)
{
    const QByteArray before = readBytes(project);
    for (int a = 1; a <= 8; ++a) {
        SCOPED_TRACE(a);
        TreeVForm->selectNode(area(a));
        AreaImage *image = TreeVForm->findAreaImage(u"Scr1j1t%1"_s.arg(a));
        ASSERT_TRUE(image);
        // Something besides the black background and the selection frame is drawn.
        QImage picture = image->picture().copy(1, 1, image->picture().width() - 2, image->picture().height() - 2);
        EXPECT_GT(colours(picture).size(), 1u);
    }
    EXPECT_EQ(readBytes(project), before);
}

TEST_F(ClockWindows, TemperatureFrameLoadsAndOneEditWritesAllKeys)
{
    TreeVForm->selectNode(area(4));
    auto *frame = ProForm->FrameTemperature1.get();
    EXPECT_EQ(frame->findChild<QLineEdit *>(u"EditTemperature"_s)->text(), u"温度："_s);
    EXPECT_EQ(frame->findChild<QComboBox *>(u"TemCombFontSize"_s)->currentText(), u"10"_s);
    EXPECT_EQ(frame->findChild<QComboBox *>(u"TemCombShowType"_s)->currentIndex(), 1);
    EXPECT_EQ(frame->findChild<QLineEdit *>(u"EditAdjust1"_s)->text(), u"5"_s);
    const QImage shown = TreeVForm->findAreaImage(u"Scr1j1t4"_s)->picture();
    EXPECT_TRUE(colours(shown).count(0x0000FF)); // red text

    frame->findChild<QComboBox *>(u"TemCombSensor"_s)->setCurrentIndex(2);
    EXPECT_EQ(keys(u"Scr1j1t4"_s), (QStringList{u"font=10/宋体/0/5/2/1/0/0/0"_s, u"dir=温度："_s, u"Sensor=2"_s}));
    auto *upDown = frame->findChild<UpDown *>(u"UpDown1"_s);
    upDown->stepUp();
    upDown->stepUp();
    EXPECT_EQ(keys(u"Scr1j1t4"_s).value(0), u"font=10/宋体/0/7/2/1/0/0/0"_s);
}

// The up-downs step within their range, and a typed value outside it is held to it: the held
// value is written while the edit still shows what was typed (until the focus leaves it).
TEST_F(ClockWindows, TypedValuesOutsideTheUpDownRangeAreHeldToIt)
{
    TreeVForm->selectNode(area(4));
    auto *temperature = ProForm->FrameTemperature1.get();
    auto *adjust = temperature->findChild<QLineEdit *>(u"EditAdjust1"_s);
    adjust->setText(u"150"_s); // the up-down counts 0 to 100
    EXPECT_EQ(adjust->text(), u"150"_s);
    EXPECT_EQ(keys(u"Scr1j1t4"_s).value(0), u"font=10/宋体/0/100/2/1/0/0/0"_s);
    temperature->findChild<UpDown *>(u"UpDown1"_s)->stepUp();
    EXPECT_EQ(adjust->text(), u"100"_s);

    TreeVForm->selectNode(area(2));
    auto *x = ProForm->FramePlate1->findChild<QLineEdit *>(u"EditX"_s);
    x->setText(u"3000"_s); // the up-down counts 0 to 2048
    EXPECT_TRUE(keys(u"Scr1j1t2"_s)
                    .value(0)
                    .endsWith(u"/2048/"_s + ProForm->FramePlate1->findChild<QLineEdit *>(u"EditY"_s)->text()));
}

TEST_F(ClockWindows, TimeFrameLoadsAndOneEditWritesAllKeys)
{
    TreeVForm->selectNode(area(1));
    auto *frame = ProForm->FrameTime1.get();
    frame->findChild<QLineEdit *>(u"TimeEdit"_s)->setText(u"北京"_s);
    const QStringList k = keys(u"Scr1j1t1"_s);
    QStringList names;
    for (const QString &line : k)
        names << line.section(u'=', 0, 0);
    // The add command's keys, then those the handler adds (multi-line mode).
    EXPECT_EQ(names, (QStringList{u"textfont"_s, u"datetype"_s, u"datatext1"_s, u"datatime1"_s, u"weektype"_s,
                                  u"timetype"_s, u"CheckDate"_s, u"CheckTime"_s, u"Radio1Check"_s, u"Radio2Check"_s,
                                  u"DWCheck"_s, u"HIndex"_s, u"dir"_s, u"timedifference"_s}));
    EXPECT_TRUE(k.contains(u"dir=北京"_s));
}

// Selecting a time area shows its fixed text in the frame.
TEST_F(ClockWindows, TimeAreaSelectionShowsItsFixedText)
{
    TreeVForm->selectNode(area(2));
    openProject().ProjectIni->writeString(u"Scr1j1t1"_s, u"dir"_s, u"北京"_s);
    TreeVForm->selectNode(area(1));
    EXPECT_EQ(ProForm->FrameTime1->findChild<QLineEdit *>(u"TimeEdit"_s)->text(), u"北京"_s);
}

// An animation area shows its clip's first frame, inverted when its frame says so, when it is
// selected and when a mouse edit draws it again; the clip's own size goes into the area and the
// location frame's width and height.
TEST_F(ClockWindows, AnimationAreaFollowsItsFramesClipAndInversion)
{
    const QString clip = dir.file(u"clip.gif"_s);
    ASSERT_TRUE(makeGif(clip, {solidFrame(40, 30, qRgb(255, 0, 0))}));
    IniFile &ini = *openProject().ProjectIni;
    ini.writeString(u"Scr1j1t6"_s, u"dir"_s, clip);
    AreaImage *image = TreeVForm->findAreaImage(u"Scr1j1t6"_s);
    ASSERT_TRUE(image);
    const auto middle = [image] { return Canvas::pixel(image->picture(), image->width() / 2, image->height() / 2); };
    struct Case {
        bool invert;
        WinColor shown;
    };
    for (const Case c : {Case{false, 0x0000FF}, Case{true, 0xFFFF00}}) {
        SCOPED_TRACE(c.invert);
        ini.writeBool(u"Scr1j1t6"_s, u"Invert"_s, c.invert);
        TreeVForm->selectNode(area(1));
        TreeVForm->selectNode(area(6));
        EXPECT_EQ(middle(), c.shown);
        image->picture().fill(Qt::black);
        EXPECT_TRUE(ClockHooks::mouseUpRedraw(11, u"Scr1j1t6"_s));
        EXPECT_EQ(middle(), c.shown);
    }
    ProForm->FrameCartoon1->ButUserSizeClick();
    EXPECT_EQ(image->size(), QSize(40, 30));
    EXPECT_EQ(ProForm->FrameLocat1->findChild<QLineEdit *>(u"EdtWidth"_s)->text(), u"40"_s);
    EXPECT_EQ(ProForm->FrameLocat1->findChild<QLineEdit *>(u"EdtHeigth"_s)->text(), u"30"_s);
}

// The open button's dialog, the program's own, lists the clips of a folder, whatever the case of
// their extension, and no other file; the clip chosen there is drawn and stored.
TEST_F(ClockWindows, OpenDialogListsTheClipsOfAFolderAndTheChosenOneIsShown)
{
    dir.write(u"clips/notes.txt"_s, "not a clip");
    dir.write(u"clips/still.bmp"_s, "not a clip either");
    const QString clip = dir.file(u"clips/clip.gif"_s);
    ASSERT_TRUE(makeGif(clip, {solidFrame(40, 30, qRgb(255, 0, 0)), solidFrame(40, 30, qRgb(0, 255, 0))}));
    ASSERT_TRUE(makeAvi(dir.file(u"clips/movie.AVI"_s), {solidFrame(16, 16, qRgb(0, 0, 255))}, AviCodec::RawBgr24,
                        1, 25));
    TreeVForm->selectNode(area(6));
    ScriptedPrompts prompts;
    prompts.showOpenDialogs().expectFile(clip);
    TFrameCartoon *frame = ProForm->FrameCartoon1;
    frame->findChild<QPushButton *>(u"BitOpenCartoon"_s)->click();
    EXPECT_TRUE(prompts.allAnswered());
    QStringList listed = prompts.listed();
    listed.sort();
    EXPECT_EQ(listed.join(u", "_s).toStdString(), "clip.gif, movie.AVI");
    EXPECT_EQ(frame->findChild<QLineEdit *>(u"EditCartPath"_s)->text(), clip);
    EXPECT_EQ(frame->findChild<QLabel *>(u"LabCartAllNum"_s)->text(), u"总帧数：2"_s);
    EXPECT_EQ(openProject().ProjectIni->readString(u"Scr1j1t6"_s, u"dir"_s, {}), clip);
}

TEST_F(ClockWindows, DialClampsTheDifferenceAndLunarTabsKeepTheirOwnFonts)
{
    TreeVForm->selectNode(area(2));
    ProForm->FramePlate1->findChild<QLineEdit *>(u"EditHour"_s)->setText(u"30"_s);
    EXPECT_EQ(ProForm->FramePlate1->findChild<QLineEdit *>(u"EditHour"_s)->text(), u"24"_s);
    EXPECT_EQ(keys(u"Scr1j1t2"_s).value(3), u"timedifference=0/24/0/0"_s);

    TreeVForm->selectNode(area(8));
    auto *lunar = ProForm->FrameLunarCalendar1.get();
    auto *termSize = lunar->findChild<QComboBox *>(u"CombFestivalFontSize"_s);
    termSize->setCurrentIndex(termSize->findText(u"20"_s));
    const QStringList k = keys(u"Scr1j1t8"_s);
    EXPECT_EQ(k.value(0), u"textfont=宋体/11/0/0/0/0/0/0"_s);
    EXPECT_EQ(k.value(3), u"Festivaltype=宋体/20/0/0/0/0/0/0/0"_s);
    EXPECT_EQ(k.size(), 6);
}

TEST_F(ClockWindows, HooksOfTheScreenAndThePreview)
{
    TreeVForm->selectNode(area(2));
    // A resized dial is drawn again at its new size.
    AreaImage *dial = TreeVForm->findAreaImage(u"Scr1j1t2"_s);
    dial->resize(200, 100);
    EXPECT_TRUE(ClockHooks::mouseUpRedraw(7, u"Scr1j1t2"_s));
    EXPECT_EQ(dial->picture().size(), QSize(200, 100));
    EXPECT_FALSE(ClockHooks::mouseUpRedraw(5, u"Scr1j1t2"_s));

    // The preview's tick draws a time area without keys from the timer's defaults.
    IniFile(project).eraseSection(u"Scr1j1t1"_s);
    const QByteArray before = readBytes(project);
    EXPECT_TRUE(ClockHooks::previewTick(6, u"Scr1j1t1"_s));
    EXPECT_TRUE(ClockHooks::previewTick(8, u"Scr1j1t3"_s));
    EXPECT_FALSE(ClockHooks::previewTick(9, u"Scr1j1t4"_s));
    // The hooks the screen and the preview call are filled.
    for (int type = 6; type <= 13; ++type)
        EXPECT_TRUE(AreaHooks::MouseUpRedraw[size_t(type)]) << type;
    for (int type : {6, 7, 8})
        EXPECT_TRUE(PreviewTable::entry(type).clockDraw) << type;
    EXPECT_TRUE(PreviewTable::entry(11).render);
    QImage picture = Canvas::makeBitmap(64, 32, 0);
    PreviewTable::entry(7).clockDraw(*openProject().ProjectIni, u"Scr1j1t2"_s, &picture);
    EXPECT_EQ(picture.size(), QSize(64, 32));
    EXPECT_GT(colours(picture).size(), 1u);
    EXPECT_GT(colours(TreeVForm->findAreaImage(u"Scr1j1t1"_s)->picture()).size(), 1u);
    EXPECT_EQ(readBytes(project), before);
}

TEST_F(ClockWindows, FontsAndSizesTheListsLackAreKept)
{
    {
        IniFile ini(project);
        ini.writeString(u"Scr1j1t4"_s, u"font"_s, u"100/没有的字体/2/5/2/0/1/0/0"_s);
    }
    TreeVForm->selectNode(area(4));
    auto *frame = ProForm->FrameTemperature1.get();
    EXPECT_EQ(frame->findChild<QComboBox *>(u"TemCombFontName"_s)->currentText(), u"没有的字体"_s);
    EXPECT_EQ(frame->findChild<QComboBox *>(u"TemCombFontSize"_s)->currentText(), u"100"_s);
    frame->findChild<QLineEdit *>(u"EditTemperature"_s)->setText(u"室温："_s);
    EXPECT_EQ(keys(u"Scr1j1t4"_s),
              (QStringList{u"font=100/没有的字体/2/5/2/0/1/0/0"_s, u"dir=室温："_s, u"Sensor=0"_s}));
}

// The property window as the user sees it: in each area's frame every format button shows whole,
// inside its row and inside the frame (the time frame's toolbar once cut off its last button "右").
TEST_F(ClockWindows, FormatButtonsOfEveryFrameShowWhole)
{
    ProForm->show();
    forEachShownAreaFrame([&](QWidget *frame) {
        for (QToolButton *button : frame->findChildren<QToolButton *>()) {
            if (!button->isVisible() || qobject_cast<UpDown *>(button->parentWidget()))
                continue;
            SCOPED_TRACE(frame->objectName().toStdString() + " " + button->objectName().toStdString());
            EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry()))
                << button->parentWidget()->width() << " " << button->geometry().right();
            const QRect inFrame(button->mapTo(frame, QPoint()), button->size());
            EXPECT_TRUE(frame->rect().contains(inFrame));
            EXPECT_GE(button->width(), button->minimumSizeHint().width());
        }
    });
    ProForm->hide();
}

// In the same spirit, every list with texts of every frame shows each of its items whole in its
// closed box (the time frame's date format box once cut the last character "日" of its first
// format). The font name lists are sized for a usual name, on purpose, and are left out.
TEST_F(ClockWindows, ListsOfEveryFrameShowTheirItemsWhole)
{
    MainForm->ApplyLanguage(); // the captions in use
    ProForm->show();
    forEachShownAreaFrame([&](QWidget *frame) {
        for (QComboBox *box : frame->findChildren<QComboBox *>()) {
            if (!box->isVisible() || box->objectName().contains(u"Name"_s))
                continue;
            SCOPED_TRACE(frame->objectName().toStdString() + " " + box->objectName().toStdString());
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            for (int i = 0; i < box->count(); ++i)
                EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->itemText(i)))
                    << box->itemText(i).toStdString();
            const QRect inFrame(box->mapTo(frame, QPoint()), box->size());
            EXPECT_TRUE(frame->rect().contains(inFrame));
        }
    });
    ProForm->hide();
}

// The dial's time difference has a box of its own, "时差属性", beside "背景文字": the sign on top,
// then hours, minutes and seconds, each edit with its arrows and its unit after it; the keys stay.
TEST_F(ClockWindows, DialTimeDifferenceHasItsOwnBox)
{
    ProForm->show();
    TreeVForm->selectNode(area(2));
    QApplication::processEvents();
    QWidget *frame = ProForm->FramePlate1;
    auto *box = frame->findChild<QGroupBox *>(u"GroupBox3"_s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), u"时差属性"_s);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(frame->rect().contains(QRect(box->mapTo(frame, QPoint()), box->size())));
    auto *text = frame->findChild<QGroupBox *>(u"GroupBox2"_s);
    EXPECT_GT(box->geometry().left(), text->geometry().right());
    const auto in = [&](const QString &name) {
        QWidget *w = frame->findChild<QWidget *>(name);
        EXPECT_TRUE(w && box->isAncestorOf(w) && !text->isAncestorOf(w)) << name.toStdString();
        return w ? QRect(w->mapTo(box, QPoint()), w->size()) : QRect();
    };
    const QRect sign = in(u"ComboBDifferTime"_s);
    int above = sign.bottom();
    const struct {
        const char16_t *edit, *upDown, *label, *unit;
    } rows[] = {{u"EditHour", u"UpDown3", u"LabDiffHour", u"时"},
                {u"EditMin", u"UpDown4", u"LabDiffMin", u"分"},
                {u"EditSec", u"UpDown5", u"LabDiffSecond", u"秒"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.edit).toStdString());
        const QRect edit = in(QString::fromUtf16(r.edit)), arrows = in(QString::fromUtf16(r.upDown)),
                    unit = in(QString::fromUtf16(r.label));
        EXPECT_GT(edit.top(), above);
        EXPECT_GT(arrows.left(), edit.left());
        EXPECT_GT(unit.left(), arrows.right());
        EXPECT_TRUE(unit.contains(QPoint(unit.center().x(), edit.center().y())));
        EXPECT_EQ(frame->findChild<QLabel *>(QString::fromUtf16(r.label))->text(), QString::fromUtf16(r.unit));
        EXPECT_TRUE(box->rect().contains(unit));
        above = edit.bottom();
    }
    frame->findChild<QComboBox *>(u"ComboBDifferTime"_s)->setCurrentIndex(1);
    frame->findChild<QLineEdit *>(u"EditMin"_s)->setText(u"30"_s);
    EXPECT_EQ(keys(u"Scr1j1t2"_s).value(3), u"timedifference=1/0/30/0"_s);
    ProForm->hide();
}

// Every number edit of every clock-family frame, as a user empties it to type anew: Ctrl+A and
// BackSpace store nothing (the frames that convert say why), and Tab shows the value stored again,
// which the file has kept. No field of the file is ever left empty.
TEST_F(ClockWindows, AnEmptiedNumberEditShowsTheStoredValueOnceLeftAndTheFileKeepsIt)
{
    ScriptedPrompts prompts;
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    const struct {
        int area;
        const char16_t *frame;
        bool refusesWithAMessage; // the sensor frames keep the stored correction without one
    } frames[] = {{1, u"FrameTime1", true},         {2, u"FramePlate1", true}, {3, u"FrameCountdown1", true},
                  {4, u"FrameTemperature1", false}, {5, u"FrameHum1", false},  {7, u"FrameNoise1", false},
                  {8, u"FrameLunarCalendar1", true}};
    int edits = 0;
    for (const auto &f : frames) {
        TreeVForm->selectNode(area(f.area));
        QApplication::processEvents();
        auto *frame = ProForm->findChild<QWidget *>(QString::fromUtf16(f.frame));
        ASSERT_TRUE(frame && frame->isVisible());
        for (QLineEdit *edit : frame->findChildren<QLineEdit *>()) {
            if (!edit->findChild<NumericHold *>() || edit->isReadOnly())
                continue;
            reveal(edit);
            if (!edit->isVisibleTo(frame))
                continue;
            SCOPED_TRACE(QString(frame->objectName() + u' ' + edit->objectName()).toStdString());
            ++edits;
            edit->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(edit->hasFocus());
            edit->selectAll();
            key(edit, Qt::Key_7, u"7"_s);
            key(edit, Qt::Key_Tab, u"\t"_s);
            ASSERT_EQ(edit->text(), u"7"_s);
            const QByteArray stored = readBytes(project);

            edit->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(edit->hasFocus());
            if (f.refusesWithAMessage)
                prompts.expect(u"不是有效的整数值"_s);
            key(edit, Qt::Key_A, {}, Qt::ControlModifier);
            key(edit, Qt::Key_Backspace, u"\b"_s);
            EXPECT_TRUE(edit->text().isEmpty());
            EXPECT_EQ(readBytes(project), stored);
            EXPECT_TRUE(prompts.allAnswered());
            key(edit, Qt::Key_Tab, u"\t"_s);
            EXPECT_FALSE(edit->hasFocus());
            EXPECT_EQ(edit->text(), u"7"_s);
            EXPECT_EQ(readBytes(project), stored);
            // The next selection shows it again.
            TreeVForm->selectNode(area(f.area == 1 ? 2 : 1));
            TreeVForm->selectNode(area(f.area));
            EXPECT_EQ(edit->text(), u"7"_s);
        }
        IniFile ini(project);
        for (const QString &line : ini.readSectionValues(u"Scr1j1t%1"_s.arg(f.area)))
            EXPECT_FALSE(line.contains(u"//"_s) || line.endsWith(u'/')) << line.toStdString();
    }
    EXPECT_EQ(edits, 30); // the dial's three sizes change only through their arrows
    ProForm->hide();
}

// The time frame's y of the fixed text is placed by the layout, not typed: its edit is neither
// shown nor reached by Tab.
TEST_F(ClockWindows, TimeFrameKeepsTheTextYOutOfSightAndOfTheTabChain)
{
    ProForm->show();
    ProForm->activateWindow();
    TreeVForm->selectNode(area(1));
    QApplication::processEvents();
    QWidget *time = ProForm->FrameTime1.get();
    auto *y = time->findChild<QLineEdit *>(u"EditTextY"_s);
    ASSERT_TRUE(y);
    EXPECT_FALSE(y->isVisible());
    EXPECT_FALSE(time->findChild<QLabel *>(u"LabTextY"_s)->isVisible());
    EXPECT_FALSE(time->findChild<UpDown *>(u"UpDown2"_s)->isVisible());
    // Tab round the whole frame from the spacing edit, and back again.
    auto *spacing = time->findChild<QLineEdit *>(u"EditTextX"_s);
    for (const int code : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
        spacing->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(spacing->hasFocus());
        for (int i = 0; i < 60; ++i) {
            key(QApplication::focusWidget(), code);
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_NE(QApplication::focusWidget(), y);
        }
    }
    // Spacing 2048 leaves nothing of the y in sight.
    spacing->setText(u"2048"_s);
    TreeVForm->selectNode(area(2));
    TreeVForm->selectNode(area(1));
    EXPECT_FALSE(y->isVisible());
    ProForm->hide();
}

// Every number edit of every frame shows the longest number of its range whole (the dial's
// background-text x edit once cut the first digit of "2048").
TEST_F(ClockWindows, NumberEditsOfEveryFrameShowTheirWholeRange)
{
    MainForm->ApplyLanguage(); // the captions in use
    ProForm->show();
    int edits = 0;
    forEachShownAreaFrame([&](QWidget *frame) {
        for (UpDown *upDown : frame->findChildren<UpDown *>()) {
            QLineEdit *edit = upDown->associate();
            if (!edit || edit->isReadOnly())
                continue;
            reveal(edit);
            QApplication::processEvents();
            if (!edit->isVisibleTo(frame))
                continue;
            SCOPED_TRACE(frame->objectName().toStdString() + " " + edit->objectName().toStdString());
            ++edits;
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
            const QMargins margins = edit->textMargins();
            // A line edit keeps two pixels either side of its text, and one for the cursor.
            const int room = contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
            const QFontMetrics fm(edit->font());
            for (const int number : {upDown->minimum(), upDown->maximum()})
                EXPECT_GE(room, fm.horizontalAdvance(QString::number(number))) << number;
            const QRect inFrame(edit->mapTo(frame, QPoint()), edit->size());
            EXPECT_TRUE(frame->rect().contains(inFrame));
        }
    });
    EXPECT_GE(edits, 30);
    ProForm->hide();
}
