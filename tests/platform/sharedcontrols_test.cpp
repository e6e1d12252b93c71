// The shared controls of the frames and editors: the raising integer conversion, the font list,
// the colour list and the edit with an up-down.

#include "platform/choicelists.h"
#include "platform/errors.h"
#include "platform/fontlist.h"
#include "platform/integertext.h"
#include "platform/updown.h"
#include "userinput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void press(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
}

void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        press(w, 0, QString(c));
}

} // namespace

TEST(StrToInt, ConvertsOrRaises)
{
    EXPECT_EQ(strToInt(u" 42 "_s), 42);
    EXPECT_EQ(strToInt(u"-7"_s), -7);
    EXPECT_EQ(strToInt(u"0x1F"_s), 31);
    EXPECT_EQ(strToInt(u"$10"_s), 16);
    for (const QString &bad : {u""_s, u"%"_s, u"1.5"_s, u"12'"_s, u"99999999999"_s}) {
        try {
            strToInt(bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const UserError &e) {
            EXPECT_EQ(e.message(), u"'"_s + bad + u"' 不是有效的整数值"_s);
        }
    }
}

TEST(FontList, HoldsWindowsNamesAndInstalledFamiliesOnce)
{
    const QStringList names = FontList::families();
    EXPECT_EQ(names.first(), u"宋体"_s);
    EXPECT_TRUE(names.contains(u"黑体"_s));
    EXPECT_TRUE(names.contains(u"WenQuanYi Zen Hei Sharp"_s));
    QStringList folded;
    for (const QString &n : names)
        folded.append(n.toCaseFolded());
    folded.removeDuplicates();
    EXPECT_EQ(folded.size(), names.size());
}

TEST(ChoiceLists, FontNameNotInListIsKeptAsExtraEntry)
{
    QComboBox combo;
    ChoiceLists::fillFontNames(&combo);
    const int count = combo.count();
    EXPECT_EQ(ChoiceLists::selectText(&combo, u"宋体"_s), 0);
    EXPECT_EQ(combo.count(), count);
    const int extra = ChoiceLists::selectText(&combo, u"No Such Face 123"_s);
    EXPECT_EQ(extra, count);
    EXPECT_EQ(combo.currentText(), u"No Such Face 123"_s);
    // Selecting it again adds nothing.
    EXPECT_EQ(ChoiceLists::selectText(&combo, u"No Such Face 123"_s), extra);
    EXPECT_EQ(combo.count(), count + 1);
}

TEST(ChoiceLists, ColourListPaintsBarsWithoutText)
{
    QComboBox combo;
    combo.resize(120, 24);
    ChoiceLists::makeColorList(&combo, {Qt::black, QColor(255, 0, 0), QColor(0, 255, 0)});
    ChoiceLists::makeColorList(&combo, {Qt::black, QColor(255, 0, 0), QColor(0, 255, 0)});
    ASSERT_EQ(combo.count(), 3);
    EXPECT_TRUE(combo.itemText(1).isEmpty());
    EXPECT_EQ(combo.itemData(1).value<QColor>(), QColor(255, 0, 0));
    combo.setCurrentIndex(2);
    const QImage shot = combo.grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 3, shot.height() / 2), QColor(0, 255, 0));
    // The list's pop-up is not made until the box is pressed; the press opens it with the bars.
    EXPECT_EQ(combo.findChild<QAbstractItemView *>(), nullptr);
    combo.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), combo.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&combo, &press);
    ASSERT_NE(combo.findChild<QAbstractItemView *>(), nullptr);
    EXPECT_TRUE(combo.view()->isVisible());
    EXPECT_EQ(combo.view()->sizeHintForRow(0), 16);
    combo.hidePopup();
    // The delegate paints an item as its colour, outlined white when it has no focus.
    QImage item(40, 16, QImage::Format_RGB32);
    item.fill(Qt::gray);
    const auto paintItem = [&item](QComboBox &list, int row, QStyle::State state) {
        QPainter p(&item);
        QStyleOptionViewItem option;
        option.rect = item.rect();
        option.state = state;
        list.itemDelegate()->paint(&p, option, list.model()->index(row, 0));
    };
    paintItem(combo, 1, QStyle::State_Enabled);
    EXPECT_EQ(item.pixelColor(20, 8), QColor(255, 0, 0));
    EXPECT_EQ(item.pixelColor(0, 0), QColor(255, 255, 255));
    paintItem(combo, 1, QStyle::State_Enabled | QStyle::State_Selected);
    EXPECT_EQ(item.pixelColor(0, 0), QColor(0, 0, 255));
    // A pop-up that code asks for gets the bars at the next turn of the event loop.
    QComboBox other;
    ChoiceLists::makeColorList(&other, {QColor(0, 0, 255)});
    other.view();
    QCoreApplication::processEvents();
    item.fill(Qt::gray);
    paintItem(other, 0, QStyle::State_Enabled);
    EXPECT_EQ(item.pixelColor(20, 8), QColor(0, 0, 255));
}

TEST(UpDown, StepsTheEditWithinItsRangeAndKeepsTypedText)
{
    QLineEdit edit;
    UpDown upDown;
    NumericKeyFilter::install(&edit);
    upDown.setAssociate(&edit);
    upDown.setRange(0, 3);
    int changes = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
    upDown.setPosition(2);
    EXPECT_EQ(edit.text(), u"2"_s);
    upDown.stepUp();
    upDown.stepUp();
    EXPECT_EQ(edit.text(), u"3"_s);
    EXPECT_EQ(changes, 2); // "2", "3"; the second step at the maximum writes no new text
    upDown.setPosition(-5);
    EXPECT_EQ(edit.text(), u"0"_s);
    upDown.stepDown();
    EXPECT_EQ(edit.text(), u"0"_s);

    // Typed text is kept as typed, outside the range too; the filter drops letters and minus.
    edit.clear();
    type(&edit, u"7a-%.9"_s);
    EXPECT_EQ(edit.text(), u"7%.9"_s);
    edit.setText(u"250"_s);
    EXPECT_EQ(upDown.position(), 250);
    // The Up key in the edit steps from the edit's number, clamped.
    press(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), u"3"_s);
    // A text that is no integer steps from the last position.
    edit.setText(u"x"_s);
    press(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), u"2"_s);
    // A loaded number is the position from then on.
    edit.setText(u"1"_s);
    edit.setText(u"x"_s);
    press(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), u"0"_s);
}

TEST(NumericHold, LeavingTheEditShowsTheHeldNumberOrTheValueStored)
{
    // A typed whole number is held to the range, below it as above it (what the frame stores
    // through NumericHold::text), and Tab leaves the edit showing it. A text that is no whole
    // number is not stored: Tab leaves the edit showing the value stored, the last whole number
    // typed or the last text the program set.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *next = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    NumericHold::install(edit, -10, 10);
    edit->setText(u"3"_s); // as a load sets it
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    struct Case {
        const char16_t *typed, *held, *shown;
    };
    const Case cases[] = {
        {u"", u"", u"3"},
        {u"7", u"7", u"7"},
        {u"99", u"10", u"10"},
        {u"-99", u"-10", u"-10"},
        {u"11", u"10", u"10"},
        {u"-11", u"-10", u"-10"},
        {u"-10", u"-10", u"-10"},
        {u"-", u"-", u"-10"},
        {u".5", u".5", u"-10"},
        {u"1.5", u"1.5", u"1"}, // the "1" on the way was a whole number
        {u"99999999999", u"10", u"10"},
        {u"-99999999999", u"-10", u"-10"},
        {u"0x7", u"7", u"7"},
        {u"", u"", u"7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(edit, &selectAll);
        press(edit, Qt::Key_Backspace, u"\b"_s);
        type(edit, QString::fromUtf16(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.typed)); // kept as typed while in the edit
        EXPECT_EQ(NumericHold::text(edit), QString::fromUtf16(c.held));
        press(edit, Qt::Key_Tab, u"\t"_s);
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.shown));
    }
    // A text the program sets is the value stored, whole number or not.
    edit->setText(u"abc"_s);
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    type(edit, u"x"_s);
    press(edit, Qt::Key_Tab, u"\t"_s);
    EXPECT_EQ(edit->text(), u"abc"_s);

    // The edit's context menu takes the focus with the text as it is: a paste still goes into it.
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    edit->clear();
    type(edit, u"5-"_s);
    QMenu menu;
    menu.addAction(u"Paste"_s);
    menu.popup(edit->mapToGlobal(QPoint()));
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), u"5-"_s);
    menu.close();
    QApplication::processEvents();

    // Another window (a box) taking the focus for a while is no leaving either: the user comes
    // back to the text as typed and goes on from it.
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    edit->selectAll();
    press(edit, Qt::Key_Backspace, u"\b"_s); // the value stored is still 5
    focusElsewhereAndBack(&window, [edit] { EXPECT_EQ(edit->text(), QString()); });
    ASSERT_TRUE(edit->hasFocus());
    type(edit, u"4"_s);
    press(edit, Qt::Key_Tab, u"\t"_s);
    EXPECT_EQ(edit->text(), u"4"_s);

    // The user turns from the emptied edit without leaving it: it shows the value stored first,
    // before a control beside it acts (a tool button takes no focus), and when its window is
    // locked or hidden. It stays the window's focus control.
    auto *beside = new QToolButton(&window);
    beside->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(beside);
    QString shownAsItActs;
    QObject::connect(beside, &QToolButton::clicked, [&] { shownAsItActs = edit->text(); });
    QWidget other;
    struct Away {
        const char *what;
        std::function<void()> go, back;
    };
    const Away aways[] = {
        {"a click beside",
         [&] {
             clickMiddle(beside);
             EXPECT_EQ(shownAsItActs, u"4"_s);
         },
         [] {}},
        // As a send locks it: the user has turned to another window.
        {"the window locked",
         [&] {
             other.show();
             other.activateWindow();
             QApplication::processEvents();
             EXPECT_TRUE(other.isActiveWindow());
             window.setEnabled(false);
         },
         [&] {
             window.setEnabled(true);
             other.hide();
             window.activateWindow();
             QApplication::processEvents();
         }},
        {"the window hidden", [&] { window.hide(); }, [&] { window.show(); }},
    };
    for (const Away &away : aways) {
        SCOPED_TRACE(away.what);
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        press(edit, Qt::Key_Backspace, u"\b"_s);
        ASSERT_EQ(edit->text(), QString());
        away.go();
        EXPECT_EQ(edit->text(), u"4"_s);
        away.back();
        EXPECT_EQ(edit->text(), u"4"_s);
    }
}
