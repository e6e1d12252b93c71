// The numeric edits of the property frames as a user types into them: a number is held to the
// narrower of its control's range and its field's, the held value is what is stored (already
// while typing), the edit shows it as soon as Tab leaves it, and the next selection shows it
// again. Tab and Backtab move the focus out of every one of them.

#include "screenfixture.h"

#include "areas/clock/tframecountdown.h"
#include "areas/clock/tframelunarcalendar.h"
#include "areas/clock/tframeplate.h"
#include "areas/clock/tframetemperature.h"
#include "areas/clock/tframetime.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "platform/gbk.h"
#include "screen/tframeact.h"
#include "screen/tframelocat.h"
#include "userinput.h"
#include "scriptedprompts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class NumericEdits : public ScreenFixture {
protected:
    void load()
    {
        QString text = u"[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=S1\r\nScrWidth=128\r\nScrHeigth=64\r\nactnum=1\r\n"
                       u"[Scr1j1]\r\nname=P1\r\nDnum=7\r\nactplaytype=0\r\nFixLength=500\r\ndisplay=0\r\n"
                       u"[Scr1j1t1]\r\nname=T\r\ntype=2\r\nleft=4\r\ntop=4\r\nwith=60\r\nheigth=28\r\nNnum=1\r\n"
                       u"[Scr1j1t1n1]\r\ntype=2\r\ndir=p1.rtf\r\nScrWay=1\r\nSleepTime=1\r\nCycleNum=0\r\n"
                       u"[Scr1j1t2]\r\nname=Title\r\ntype=5\r\nleft=64\r\ntop=4\r\nwith=60\r\nheigth=28\r\n"
                       u"dir=title.rtf\r\nScrWay=1\r\nCycleSpeed=0\r\n"_s;
        const int types[] = {6, 7, 8, 9, 13};
        for (int a = 3; a <= 7; ++a)
            text += u"[Scr1j1t%1]\r\nname=C%1\r\ntype=%2\r\nleft=0\r\ntop=32\r\nwith=64\r\nheigth=32\r\n"_s.arg(a).arg(
                types[a - 3]);
        projectFile = dir.write(u"p/Project.ini"_s, Gbk::encode(text));
        QDir().mkpath(dir.file(u"p/File"_s));
        richText(u"p1.rtf"_s, u"天地"_s);
        richText(u"title.rtf"_s, u"宇宙"_s);
        MainForm->LoadProject(projectFile);
        ::openProject().ProjectLoaded = true;
    }
    static QTreeWidgetItem *node(int a) { return a == 0 ? program() : area(a); }
    static QString section(int a) { return a == 0 ? u"Scr1j1"_s : u"Scr1j1t%1"_s.arg(a); }

    static void key(QWidget *to, int code, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(to, &release);
        QApplication::processEvents();
    }
    static void type(QWidget *edit, const QString &text)
    {
        for (const QChar c : text)
            key(edit, c == u'-' ? int(Qt::Key_Minus) : Qt::Key_0 + c.digitValue(), QString(c));
    }
    // Brings the tab page that holds the edit to the front, so the edit can take the focus.
    static void reveal(QWidget *edit)
    {
        for (QWidget *w = edit; w && w->parentWidget(); w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
    }
    // The stored value: the key, or one "/"-separated field of it; the page's key where a page
    // section is given.
    QString stored(int a, const QString &key, int field, const char16_t *pageSection = nullptr) const
    {
        if (pageSection)
            return ini().readString(QString::fromUtf16(pageSection), key, {});
        const QString value = ini().readString(section(a), key, {});
        return field < 0 ? value : value.split(u'/').value(field);
    }
    // Selects the node and gives the focus to the frame's edit, on its tab page; nullptr when the
    // frame is not shown or the edit does not take the focus.
    static QLineEdit *focusEdit(int a, const QString &frameName, const QString &editName)
    {
        TreeVForm->selectNode(node(a));
        QApplication::processEvents();
        QWidget *frame = ProForm->findChild<QWidget *>(frameName);
        auto *edit = frame && frame->isVisible() ? frame->findChild<QLineEdit *>(editName) : nullptr;
        if (!edit)
            return nullptr;
        reveal(edit);
        edit->setFocus(Qt::TabFocusReason); // selects the whole text
        QApplication::processEvents();
        return edit->hasFocus() ? edit : nullptr;
    }
};

} // namespace

TEST_F(NumericEdits, ATypedNumberIsHeldStoredAndShownOnceTabLeavesTheEdit)
{
    load();
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    struct Case {
        int area; // 0: the program
        const char16_t *frame, *edit;
        const char16_t *typed, *held;
        const char16_t *key;
        int field;                            // -1: the whole key
        bool storesAtOnce;                    // the location frame applies on its timer or when the edit is left
        const char16_t *keySection = nullptr; // the page's section, where the key is not the area's
        int badNumbers = 0;                   // texts on the way that are no number ("-"), each reported
    };
    const Case cases[] = {
        // The stay times: the control's 0 to 100 is narrower than the field's 0 to 1310.
        {1, u"FrameText1", u"EdtSleepTime", u"999999999", u"100", u"SleepTime", -1, true, u"Scr1j1t1n1"},
        {2, u"FrameTitle1", u"EdtSleepTime", u"999999999", u"100", u"SleepTime", -1, true},
        {2, u"FrameTitle1", u"Edit1", u"999", u"10", u"wordSpace", -1, true},
        {2, u"FrameTitle1", u"Edit1", u"-99", u"-10", u"wordSpace", -1, true, nullptr, 1},
        // The play length: the card's two bytes.
        {0, u"FrameAct1", u"EditFixLen", u"99999999999", u"65535", u"FixLength", -1, true},
        // The location: the screen, and beyond any integer the field's end first.
        {1, u"FrameLocat1", u"EdtWidth", u"99999999999", u"124", u"with", -1, false},
        {1, u"FrameLocat1", u"EdtHeigth", u"999", u"60", u"heigth", -1, false},
        {2, u"FrameLocat1", u"EdtX", u"2147483647", u"68", u"left", -1, false},
        {2, u"FrameLocat1", u"EdtY", u"999", u"36", u"top", -1, false},
        // The clock family: the up-downs' ranges.
        {3, u"FrameTime1", u"EditTextX", u"999999999", u"2048", u"HIndex", -1, true},
        {3, u"FrameTime1", u"EditHour", u"999999999", u"24", u"timedifference", 1, true},
        {3, u"FrameTime1", u"EditMin", u"99", u"60", u"timedifference", 2, true},
        {3, u"FrameTime1", u"EditSec", u"99999999999", u"60", u"timedifference", 3, true},
        {4, u"FramePlate1", u"EditX", u"999999999", u"2048", u"font", 6, true},
        {4, u"FramePlate1", u"EditY", u"999999999", u"512", u"font", 7, true},
        {4, u"FramePlate1", u"EditMin", u"999", u"60", u"timedifference", 2, true},
        {4, u"FramePlate1", u"EditSec", u"99", u"60", u"timedifference", 3, true},
        {5, u"FrameCountdown1", u"EditTimeX", u"999999999", u"2048", u"timefont", 3, true},
        {5, u"FrameCountdown1", u"EditTimeY", u"999999999", u"512", u"timefont", 4, true},
        {5, u"FrameCountdown1", u"EditTextX", u"99999999999", u"2048", u"font", 3, true},
        {5, u"FrameCountdown1", u"EditTextY", u"999", u"512", u"font", 4, true},
        {6, u"FrameTemperature1", u"EditAdjust1", u"999999999", u"100", u"font", 3, true},
        {6, u"FrameTemperature1", u"EditAdjust2", u"999", u"100", u"font", 4, true},
        {6, u"FrameTemperature1", u"EditAdjust2", u"0", u"1", u"font", 4, true},
        {7, u"FrameLunarCalendar1", u"EditTextX", u"999999999", u"2048", u"textfont", 3, true},
        {7, u"FrameLunarCalendar1", u"EditTextY", u"999", u"512", u"textfont", 4, true},
        {7, u"FrameLunarCalendar1", u"EditDateX", u"999999999", u"2048", u"datetype", 3, true},
        {7, u"FrameLunarCalendar1", u"EditDateY", u"999", u"512", u"datetype", 4, true},
        {7, u"FrameLunarCalendar1", u"CombFestivalX", u"999999999", u"2048", u"Festivaltype", 3, true},
        {7, u"FrameLunarCalendar1", u"CombFestivalY", u"999", u"512", u"Festivaltype", 4, true},
        {7, u"FrameLunarCalendar1", u"EditJieQX", u"999999999", u"2048", u"jieqtype", 3, true},
        {7, u"FrameLunarCalendar1", u"EditJieQY", u"999", u"512", u"jieqtype", 4, true},
        {7, u"FrameLunarCalendar1", u"EditHour", u"999", u"24", u"timedifference", 1, true},
        {7, u"FrameLunarCalendar1", u"EditMin", u"999", u"60", u"timedifference", 2, true},
        {7, u"FrameLunarCalendar1", u"EditSec", u"999", u"60", u"timedifference", 3, true},
    };
    for (const Case &c : cases) {
        const QString frameName = QString::fromUtf16(c.frame), editName = QString::fromUtf16(c.edit);
        SCOPED_TRACE((frameName + u' ' + editName + u' ' + QString::fromUtf16(c.typed)).toStdString());
        const QString held = QString::fromUtf16(c.held), keyName = QString::fromUtf16(c.key);
        const auto storedNow = [&] { return stored(c.area, keyName, c.field, c.keySection); };
        QLineEdit *edit = focusEdit(c.area, frameName, editName);
        ASSERT_TRUE(edit);
        edit->selectAll();
        ScriptedPrompts prompts;
        for (int i = 0; i < c.badNumbers; ++i)
            prompts.expect(u"不是有效的整数值"_s);
        type(edit, QString::fromUtf16(c.typed));
        EXPECT_TRUE(prompts.allAnswered());
        if (c.storesAtOnce) {
            EXPECT_EQ(storedNow(), held);
        }

        key(edit, Qt::Key_Tab, u"\t"_s);
        EXPECT_FALSE(edit->hasFocus()); // Tab left the edit
        EXPECT_EQ(edit->text(), held);
        EXPECT_EQ(storedNow(), held);

        // The next selection shows what was stored.
        TreeVForm->selectNode(node(c.area == 1 ? 2 : 1));
        TreeVForm->selectNode(node(c.area));
        QApplication::processEvents();
        EXPECT_EQ(edit->text(), held);
        EXPECT_EQ(storedNow(), held);
    }
    ProForm->hide();
}

// Ctrl+A selects the whole width, so "9" replaces it; Backtab leaves a numeric edit the other
// way; a "7" typed after Tab from 宽度 goes to 高度.
TEST_F(NumericEdits, TabAndBacktabMoveBetweenTheLocationEdits)
{
    load();
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    TreeVForm->selectNode(area(2));
    QApplication::processEvents();
    auto *frame = ProForm->FrameLocat1.get();
    QLineEdit *width = frame->findChild<QLineEdit *>(u"EdtWidth"_s),
              *height = frame->findChild<QLineEdit *>(u"EdtHeigth"_s);
    width->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    width->deselect();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(width, &selectAll); // Ctrl+A, as a user selects the whole number
    type(width, u"9"_s);
    key(width, Qt::Key_Tab, u"\t"_s);
    ASSERT_TRUE(height->hasFocus());
    type(height, u"7"_s);
    EXPECT_EQ(width->text(), u"9"_s);
    EXPECT_EQ(height->text(), u"7"_s);
    EXPECT_EQ(ini().readInteger(u"Scr1j1t2"_s, u"with"_s, 0), 9);
    key(height, Qt::Key_Backtab, QString());
    EXPECT_TRUE(width->hasFocus());
    EXPECT_EQ(ini().readInteger(u"Scr1j1t2"_s, u"heigth"_s, 0), 7);
    ProForm->hide();
}

// A user empties a number edit (or starts a negative one with "-"): the conversion message comes
// up as a modal box and takes the focus, Enter closes it and the focus comes back to the edit as
// it was left, so the keys typed next make the number the user means, not digits added to the old
// value. Tab then shows the number stored.
TEST_F(NumericEdits, WhatIsTypedAfterTheConversionBoxIsWhatIsShownAndStored)
{
    load();
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    struct Case {
        int area;
        const char16_t *frame, *edit;
        const char16_t *start;  // typed and left first: the value stored before
        const char16_t *opener; // what brings the box: empty for BackSpace over the whole text
        const char16_t *typed;  // typed after the box
        const char16_t *shown;  // the edit's text while the user is still in it
        const char16_t *held;   // what is stored, and shown once Tab leaves the edit
        const char16_t *key;
        int field;
        const char16_t *keySection = nullptr;
    };
    const Case cases[] = {
        {1, u"FrameText1", u"EdtSleepTime", u"2", u"", u"7", u"7", u"7", u"SleepTime", -1, u"Scr1j1t1n1"},
        {2, u"FrameTitle1", u"Edit1", u"0", u"-", u"3", u"-3", u"-3", u"wordSpace", -1},
        {2, u"FrameTitle1", u"Edit1", u"10", u"-", u"11", u"-11", u"-10", u"wordSpace", -1},
        {3, u"FrameTime1", u"EditHour", u"2", u"", u"3", u"3", u"3", u"timedifference", 1},
        {4, u"FramePlate1", u"EditX", u"10", u"", u"7", u"7", u"7", u"font", 6},
        {5, u"FrameCountdown1", u"EditTimeX", u"4", u"", u"5", u"5", u"5", u"timefont", 3},
        {7, u"FrameLunarCalendar1", u"EditTextX", u"3", u"", u"6", u"6", u"6", u"textfont", 3},
        {7, u"FrameLunarCalendar1", u"EditTextY", u"2", u"-", u"1", u"-1", u"0", u"textfont", 4},
    };
    for (const Case &c : cases) {
        const QString frameName = QString::fromUtf16(c.frame), editName = QString::fromUtf16(c.edit);
        SCOPED_TRACE((frameName + u' ' + editName + u' ' + QString::fromUtf16(c.opener) + QString::fromUtf16(c.typed))
                         .toStdString());
        const auto storedNow = [&] { return stored(c.area, QString::fromUtf16(c.key), c.field, c.keySection); };
        QLineEdit *edit = focusEdit(c.area, frameName, editName);
        ASSERT_TRUE(edit);
        edit->selectAll();
        type(edit, QString::fromUtf16(c.start));
        key(edit, Qt::Key_Tab, u"\t"_s);
        ASSERT_EQ(storedNow(), QString::fromUtf16(c.start));

        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        ScriptedPrompts prompts;
        prompts.showBoxes().expect(u"不是有效的整数值"_s);
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(edit, &selectAll);
        if (*c.opener)
            type(edit, QString::fromUtf16(c.opener));
        else
            key(edit, Qt::Key_Backspace, u"\b"_s);
        ASSERT_TRUE(prompts.allAnswered());
        ASSERT_EQ(prompts.boxesShown(), 1);
        // The box is gone and the focus is back in the edit, which still holds what was typed.
        QApplication::processEvents();
        EXPECT_TRUE(ProForm->isActiveWindow());
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.opener));
        EXPECT_EQ(storedNow(), QString::fromUtf16(c.start));

        type(edit, QString::fromUtf16(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(storedNow(), QString::fromUtf16(c.held));
        key(edit, Qt::Key_Tab, u"\t"_s);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.held));
        EXPECT_EQ(storedNow(), QString::fromUtf16(c.held));
    }
    ProForm->hide();
}

// The location frame applies what is typed as it goes, and shows the value the area took in every
// edit the user is not in. An edit stays the user's while another window holds the focus for a
// while: a width emptied to type anew is not written over with the "0" the area takes for it.
TEST_F(NumericEdits, ALocationBeingTypedStaysAsTypedWhileAnotherWindowHoldsTheFocus)
{
    load();
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    TreeVForm->selectNode(area(1));
    QApplication::processEvents();
    auto *width = ProForm->FrameLocat1->findChild<QLineEdit *>(u"EdtWidth"_s);
    ASSERT_TRUE(width && width->isVisible());
    width->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(width->hasFocus());
    width->selectAll();
    key(width, Qt::Key_Backspace, u"\b"_s);
    focusElsewhereAndBack(ProForm, [width] { EXPECT_EQ(width->text(), QString()); });
    ASSERT_TRUE(width->hasFocus());
    type(width, u"120"_s);
    EXPECT_EQ(width->text(), u"120"_s);
    key(width, Qt::Key_Tab, u"\t"_s);
    EXPECT_EQ(width->text(), u"120"_s);
    EXPECT_EQ(ini().readInteger(u"Scr1j1t1"_s, u"with"_s, 0), 120);
    ProForm->hide();
}

// A number edit left empty (or at a lone "-") after the conversion box holds that text only while
// the user goes on typing in it. Up, Down or its own arrows step it from the value stored, which
// it shows first. An arrow of another field takes no focus: the edit first shows its stored value,
// then the other field steps, and both are stored, without a second box.
TEST_F(NumericEdits, AnEditLeftWithoutANumberIsSteppedAndSteppedBesideFromTheValueStored)
{
    load();
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    enum How { UpKey, DownKey, UpArrow, DownArrow };
    struct Case {
        int area;
        const char16_t *frame, *edit;
        const char16_t *start;   // typed and left first: the value stored
        const char16_t *opener;  // what brings the box: empty for BackSpace over the whole text
        const char16_t *stepped; // the edit whose arrow or key steps
        How how;
        const char16_t *key;
        int field; // of the edit's key
        const char16_t *steppedKey;
        int steppedField;
        const char16_t *keySection = nullptr;
    };
    const Case cases[] = {
        {1, u"FrameText1", u"EdtSleepTime", u"7", u"", u"EdtSleepTime", UpKey, u"SleepTime", -1, u"SleepTime", -1,
         u"Scr1j1t1n1"},
        {1, u"FrameText1", u"EdtSleepTime", u"7", u"", u"EdtSleepTime", DownArrow, u"SleepTime", -1, u"SleepTime", -1,
         u"Scr1j1t1n1"},
        {2, u"FrameTitle1", u"Edit1", u"5", u"-", u"Edit1", UpKey, u"wordSpace", -1, u"wordSpace", -1},
        {3, u"FrameTime1", u"EditHour", u"10", u"", u"EditHour", DownArrow, u"timedifference", 1, u"timedifference", 1},
        {4, u"FramePlate1", u"EditX", u"10", u"", u"EditX", UpKey, u"font", 6, u"font", 6},
        {5, u"FrameCountdown1", u"EditTimeX", u"4", u"", u"EditTimeX", UpArrow, u"timefont", 3, u"timefont", 3},
        {7, u"FrameLunarCalendar1", u"EditTextY", u"2", u"-", u"EditTextY", DownKey, u"textfont", 4, u"textfont", 4},
        // Another field's arrow.
        {3, u"FrameTime1", u"EditHour", u"5", u"", u"EditMin", UpArrow, u"timedifference", 1, u"timedifference", 2},
        {4, u"FramePlate1", u"EditX", u"10", u"", u"EditHour", UpArrow, u"font", 6, u"timedifference", 1},
        {7, u"FrameLunarCalendar1", u"EditTextX", u"3", u"", u"EditTextY", UpArrow, u"textfont", 3, u"textfont", 4},
    };
    for (const Case &c : cases) {
        const QString frameName = QString::fromUtf16(c.frame), editName = QString::fromUtf16(c.edit);
        SCOPED_TRACE((frameName + u' ' + editName + u" opened by \""_s + QString::fromUtf16(c.opener) + u"\", "_s +
                      QString::fromUtf16(c.stepped) + u' ' + QString::number(c.how))
                         .toStdString());
        const auto storedNow = [&] { return stored(c.area, QString::fromUtf16(c.key), c.field, c.keySection); };
        const auto steppedNow = [&] {
            return stored(c.area, QString::fromUtf16(c.steppedKey), c.steppedField, c.keySection);
        };
        QLineEdit *edit = focusEdit(c.area, frameName, editName);
        ASSERT_TRUE(edit);
        edit->selectAll();
        type(edit, QString::fromUtf16(c.start));
        key(edit, Qt::Key_Tab, u"\t"_s);
        ASSERT_EQ(storedNow(), QString::fromUtf16(c.start));
        auto *stepped = ProForm->findChild<QWidget *>(frameName)->findChild<QLineEdit *>(QString::fromUtf16(c.stepped));
        ASSERT_TRUE(stepped && stepped->isVisible());
        const int delta = c.how == UpKey || c.how == UpArrow ? 1 : -1;
        const QString expected = QString::number(steppedNow().toInt() + delta);

        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        ScriptedPrompts prompts;
        prompts.showBoxes().expect(u"不是有效的整数值"_s);
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(edit, &selectAll);
        if (*c.opener)
            type(edit, QString::fromUtf16(c.opener));
        else
            key(edit, Qt::Key_Backspace, u"\b"_s);
        ASSERT_EQ(prompts.boxesShown(), 1);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        ASSERT_EQ(edit->text(), QString::fromUtf16(c.opener));

        if (c.how == UpKey || c.how == DownKey)
            key(edit, c.how == UpKey ? Qt::Key_Up : Qt::Key_Down, QString());
        else
            clickUpDownArrow(stepped, delta);
        EXPECT_EQ(prompts.boxesShown(), 1); // no second box
        EXPECT_TRUE(edit->hasFocus());      // the arrows take no focus
        if (stepped != edit)
            EXPECT_EQ(edit->text(), QString::fromUtf16(c.start));
        EXPECT_EQ(stepped->text(), expected);
        EXPECT_EQ(storedNow(), stepped == edit ? expected : QString::fromUtf16(c.start));
        EXPECT_EQ(steppedNow(), expected);

        // The next selection shows what was stored.
        key(edit, Qt::Key_Tab, u"\t"_s);
        TreeVForm->selectNode(node(c.area == 1 ? 2 : 1));
        TreeVForm->selectNode(node(c.area));
        QApplication::processEvents();
        EXPECT_EQ(stepped->text(), expected);
        EXPECT_EQ(steppedNow(), expected);
    }
    ProForm->hide();
}
