// The screen window, the area images' mouse work, alignment, the program and location frames.

#include "screenfixture.h"
#include "model/openproject.h"

#include "model/layerlist.h"
#include "screen/previewtable.h"
#include "screen/tframeact.h"
#include "screen/tframelocat.h"
#include "scriptedprompts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

class ScreenWindows : public ScreenFixture {
protected:
    static QString locat(const QString &name) { return ProForm->FrameLocat1->findChild<QLineEdit *>(name)->text(); }
    static QWidget *act() { return ProForm->FrameAct1; }
    template <typename T> static T *actControl(const QString &name) { return act()->findChild<T *>(name); }
    int key(const QString &section, const QString &name) const { return ini().readInteger(section, name, -999); }
};

const QColor Navy(0, 0, 128);

} // namespace

TEST_F(ScreenWindows, RunningBorder)
{
    ShowForm->resize(64, 32);
    ASSERT_TRUE(ShowForm->ShowBorder(12));
    EXPECT_EQ(ShowForm->BorderImagePath, u"liushui\\zsj"_s);
    EXPECT_EQ(ShowForm->Image1->size(), QSize(64, 4));
    EXPECT_EQ(ShowForm->Image3->geometry(), QRect(60, 0, 4, 32));
    EXPECT_EQ(ShowForm->Image5->geometry(), QRect(0, 28, 64, 4));
    EXPECT_EQ(ShowForm->borderThickness(), 4);

    ASSERT_TRUE(ShowForm->ShowBorder(5));
    ASSERT_TRUE(ShowForm->ShowBorder(-1)); // the pattern shown last, drawn again
    EXPECT_EQ(ShowForm->BorderImagePath, u"liushui\\dzx"_s);

    // The side strips cover the top strip's ends and the bottom strip the sides' lower ends.
    const QImage grab = ShowForm->grab().toImage();
    const QImage left = ShowForm->Image4->pixmap().toImage();
    const QImage bottom = ShowForm->Image5->pixmap().toImage();
    EXPECT_EQ(grab.pixel(0, 0), left.pixel(0, 0));
    EXPECT_EQ(grab.pixel(1, 31), bottom.pixel(1, 3));
    // A disabled screen window (during a preview) shows the border in its own colours.
    ShowForm->setEnabled(false);
    EXPECT_EQ(ShowForm->grab().toImage().pixel(0, 0), left.pixel(0, 0));
    ShowForm->setEnabled(true);

    // A pattern file changed on disk is read again.
    QImage thicker(16, 6, QImage::Format_RGB32);
    thicker.fill(Navy);
    ASSERT_TRUE(thicker.save(dir.file(u"prog/Image/liushui/zsj1.bmp"_s), "BMP"));
    ASSERT_TRUE(ShowForm->ShowBorder(12));
    EXPECT_EQ(ShowForm->borderThickness(), 6);
    EXPECT_EQ(ShowForm->Image1->pixmap().toImage().pixel(0, 0), Navy.rgb());

    // A missing pattern, also one shown before: an error naming it, the strips shown and empty.
    ASSERT_TRUE(ShowForm->ShowBorder(11));
    QFile::remove(dir.file(u"prog/Image/liushui/mh1.bmp"_s));
    ScriptedPrompts prompts;
    prompts.expect(u"mh1.bmp"_s);
    EXPECT_FALSE(ShowForm->ShowBorder(11));
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_FALSE(ShowForm->Image1->isHidden());
    EXPECT_TRUE(ShowForm->Image1->pixmap().isNull());
}

TEST_F(ScreenWindows, ColourMenu)
{
    const struct {
        QAction *item;
        QColor colour;
    } items[] = {{ShowForm->NRed, QColor(255, 0, 0)},
                 {ShowForm->NGreen, QColor(0, 128, 0)},
                 {ShowForm->NBlue, QColor(0, 0, 255)},
                 {ShowForm->NBlack, QColor(0, 0, 0)}};
    EXPECT_EQ(ShowForm->background(), Navy);
    for (const auto &c : items) {
        c.item->trigger();
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_EQ(ShowForm->background(), c.colour);
        c.item->trigger(); // a checked item clicked again unchecks itself
        EXPECT_FALSE(c.item->isChecked());
        EXPECT_EQ(ShowForm->background(), Navy);
    }
    ScriptedPrompts prompts;
    prompts.expect(u"#000080"_s, PromptAnswer::Ok, u"#ff8000"_s).expect({}, PromptAnswer::Cancel);
    ShowForm->NRed->trigger();
    ShowForm->NCustom->trigger();
    EXPECT_TRUE(ShowForm->NCustom->isChecked());
    EXPECT_FALSE(ShowForm->NRed->isChecked());
    EXPECT_EQ(ShowForm->background(), QColor(255, 128, 0));
    ShowForm->NCustom->trigger(); // cancelled
    EXPECT_FALSE(ShowForm->NCustom->isChecked());
    EXPECT_EQ(ShowForm->background(), Navy);
}

TEST_F(ScreenWindows, WindowDragMovesOnceAndFillsTheHiddenEdits)
{
    ShowForm->move(100, 50);
    const QPoint start = ShowForm->pos();
    mouse(ShowForm, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    QMouseEvent drag(QEvent::MouseMove, QPointF(5, 5), QPointF(ShowForm->mapToGlobal(QPoint(5, 5)) + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ShowForm, &drag);
    mouse(ShowForm, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(ShowForm->pos(), start + QPoint(30, 20));
    EXPECT_EQ(ProForm->EditX->text(), QString::number(start.x() + 30));
    EXPECT_EQ(ProForm->EditY->text(), QString::number(start.y() + 20));

    // The right button does not drag.
    mouse(ShowForm, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(ShowForm->pos(), start + QPoint(30, 20));
}

TEST_F(ScreenWindows, PressMoveReleaseOnAnAreaImage)
{
    openProject();
    AreaImage *title = image(2);
    ASSERT_TRUE(title);
    // Hovering near a corner shows the diagonal cursor and writes nothing.
    mouse(title, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(title->cursor().shape(), Qt::SizeFDiagCursor);
    mouse(title, QEvent::MouseMove, {30, 14}, Qt::NoButton, Qt::NoButton);

    mouse(title, QEvent::MouseButtonPress, {30, 14}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), area(2));
    EXPECT_EQ(::openProject().ListBoxScr.value(0), u"2,3,1"_s);
    EXPECT_TRUE(TreeVForm->dragging());

    mouse(title, QEvent::MouseMove, {32, 17}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"left"_s), 66); // stored during the drag
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"top"_s), 7);
    EXPECT_EQ(locat(u"EdtX"_s), u"66"_s);
    EXPECT_EQ(locat(u"EdtY"_s), u"7"_s);
    EXPECT_EQ(title->geometry(), QRect(66, 7, 60, 28));
    mouse(title, QEvent::MouseMove, {32 + 40, 17}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"left"_s), 68); // the screen's edge

    mouse(title, QEvent::MouseButtonRelease, {72, 17}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(TreeVForm->dragging());
    EXPECT_EQ(title->picture().pixel(0, 0), QColor(0, 255, 255).rgb()); // the aqua frame
    EXPECT_EQ(locat(u"EdtX"_s), u"68"_s);
    EXPECT_EQ(locat(u"EdtY"_s), QString::number(key(u"Scr1j1t2"_s, u"top"_s))); // the stored place
}

// A title area is drawn on the background chosen in the title frame, when it is selected and when
// a mouse edit draws it again.
TEST_F(ScreenWindows, TitleAreaIsDrawnOnTheFramesBackground)
{
    openProject();
    ini().writeInteger(u"Scr1j1t2"_s, u"bcolor"_s, 2);
    const QRgb green = qRgb(0, 255, 0);
    TreeVForm->selectNode(area(2));
    AreaImage *title = image(2);
    ASSERT_TRUE(title);
    const auto background = [title] { return title->picture().pixel(title->width() - 3, title->height() - 3); };
    EXPECT_EQ(background(), green);

    mouse(title, QEvent::MouseButtonPress, {30, 14}, Qt::LeftButton, Qt::LeftButton);
    title->picture().fill(Qt::black);
    mouse(title, QEvent::MouseButtonRelease, {30, 14}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(background(), green);
}

// A double click comes as press, release, press, double click, release: the double click ends the
// drag its own press started, and the user's next press after it selects and drags as any press.
TEST_F(ScreenWindows, APressAfterADoubleClickSelectsAndDrags)
{
    openProject();
    AreaImage *text = image(1);
    mouse(text, QEvent::MouseButtonPress, {30, 14}, Qt::LeftButton, Qt::LeftButton);
    mouse(text, QEvent::MouseButtonRelease, {30, 14}, Qt::LeftButton, Qt::NoButton);
    mouse(text, QEvent::MouseButtonPress, {30, 14}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(TreeVForm->dragging());
    mouse(text, QEvent::MouseButtonDblClick, {30, 14}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(TreeVForm->dragging());
    mouse(text, QEvent::MouseButtonRelease, {30, 14}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), area(1));

    AreaImage *title = image(2);
    mouse(title, QEvent::MouseButtonPress, {30, 14}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), area(2));
    EXPECT_EQ(::openProject().ListBoxScr.value(0), u"2,1,3"_s);
    ASSERT_TRUE(TreeVForm->dragging());
    mouse(title, QEvent::MouseMove, {28, 14}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"left"_s), 62);
    mouse(title, QEvent::MouseButtonRelease, {28, 14}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(TreeVForm->dragging());
}

TEST_F(ScreenWindows, AlignmentCommands)
{
    openProject();
    ini().writeInteger(u"Scr1j1t2"_s, u"left"_s, 80);
    TreeVForm->selectNode(program());
    ShowForm->NLeft->trigger(); // a program node: nothing
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"left"_s), 80);
    TreeVForm->selectNode(area(2));
    ShowForm->NLeft->trigger();
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"left"_s), 64); // up against area 1
    EXPECT_EQ(image(2)->x(), 64);
    EXPECT_EQ(locat(u"EdtX"_s), u"64"_s);
    ShowForm->NUp->trigger();
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"top"_s), 0); // the border does not count
}

// Selecting a program fills the program frame from its keys: a scheduled program's dates, times
// and days (the key starts with Sunday), its dates on while they are compared.
TEST_F(ScreenWindows, ProgramSelectionShowsItsSchedule)
{
    openProject();
    for (const auto &[name, value] : {std::pair{u"actplaytype"_s, u"1"_s},
                                      {u"StrWeek"_s, u"0-1-0-1-1-1-1-1"_s},
                                      {u"FixDate1"_s, u"2024-3-5"_s},
                                      {u"FixTime1"_s, u"7:05:09"_s},
                                      {u"FixDate2"_s, u"2025-1-2"_s},
                                      {u"FixTime2"_s, u"18:00:00"_s}})
        ini().writeString(u"Scr1j1"_s, name, value);
    TreeVForm->selectNode(area(1));
    TreeVForm->selectNode(program());
    EXPECT_TRUE(actControl<QRadioButton>(u"RadFixTime"_s)->isChecked());
    for (int day = 1; day <= 7; ++day) // Tuesday and Sunday off
        EXPECT_EQ(actControl<QCheckBox>(u"CheckBWeek"_s + QString::number(day))->isChecked(), day != 2 && day != 7)
            << day;
    EXPECT_EQ(actControl<QDateEdit>(u"DateTimePicker1"_s)->date(), QDate(2024, 3, 5));
    EXPECT_EQ(actControl<QTimeEdit>(u"DateTimePicker2"_s)->time(), QTime(7, 5, 9));
    EXPECT_EQ(actControl<QDateEdit>(u"DateTimePicker3"_s)->date(), QDate(2025, 1, 2));
    EXPECT_EQ(actControl<QTimeEdit>(u"DateTimePicker4"_s)->time(), QTime(18, 0, 0));
    EXPECT_TRUE(actControl<QCheckBox>(u"CheckBCompareDate"_s)->isChecked());
    EXPECT_TRUE(actControl<QWidget>(u"DateTimePicker3"_s)->isEnabled());
    EXPECT_TRUE(actControl<QWidget>(u"CheckBWeek1"_s)->isEnabled());
    EXPECT_FALSE(actControl<QWidget>(u"EditFixLen"_s)->isEnabled());
}

// A screen node takes the border pattern the program frame shows, but shows no border.
TEST_F(ScreenWindows, AScreenSelectionTakesTheProgramFramesPatternWithoutTheBorder)
{
    openProject(true); // pattern 12, speed 4
    ASSERT_FALSE(ShowForm->Image1->isHidden());
    TreeVForm->selectNode(screenNode());
    EXPECT_EQ(ShowForm->BorderImagePath, u"liushui\\zsj"_s);
    EXPECT_TRUE(ShowForm->Image1->isHidden());
}

TEST_F(ScreenWindows, ProgramFrameStoresEveryChange)
{
    openProject();
    TreeVForm->selectNode(program());
    actControl<QLineEdit>(u"EdtName"_s)->setText(u"新节目"_s);
    EXPECT_EQ(ini().readString(u"Scr1j1"_s, u"name"_s, {}), u"新节目"_s);
    EXPECT_EQ(program()->text(0), u"新节目"_s);

    // Schedule: Saturday and Sunday off, within the dates.
    actControl<QRadioButton>(u"RadFixTime"_s)->setChecked(true);
    actControl<QCheckBox>(u"CheckBWeek6"_s)->setChecked(false);
    actControl<QCheckBox>(u"CheckBWeek7"_s)->setChecked(false);
    actControl<QCheckBox>(u"CheckBCompareDate"_s)->setChecked(true);
    EXPECT_EQ(ini().readString(u"Scr1j1"_s, u"StrWeek"_s, {}), u"0-1-1-1-1-1-0-1"_s);
    EXPECT_EQ(key(u"Scr1j1"_s, u"actplaytype"_s), 1);

    // The border: the first and third patterns swap their codes; areas on the border squeeze once.
    ini().writeInteger(u"Scr1j1t1"_s, u"left"_s, 0);
    auto *pattern = actControl<QComboBox>(u"cb_bian"_s);
    auto *shown = actControl<QCheckBox>(u"CheckBox1"_s);
    pattern->setCurrentIndex(0);
    shown->setChecked(true);
    EXPECT_EQ(key(u"Scr1j1"_s, u"play"_s), 2);
    EXPECT_EQ(key(u"Scr1j1"_s, u"display"_s), 1);
    const int thickness = ShowForm->Image2->height();
    ASSERT_GT(thickness, 0);
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"left"_s), thickness); // squeezed inside the border
    const int width = key(u"Scr1j1t1"_s, u"with"_s);
    pattern->setCurrentIndex(2);
    EXPECT_EQ(key(u"Scr1j1"_s, u"play"_s), 0);
    pattern->setCurrentIndex(1);
    EXPECT_EQ(key(u"Scr1j1"_s, u"play"_s), 1);
    shown->setChecked(false);
    EXPECT_EQ(key(u"Scr1j1"_s, u"display"_s), 0);
    EXPECT_EQ(key(u"Scr1j1"_s, u"lsheigth"_s), 0);
    EXPECT_EQ(key(u"Scr1j1"_s, u"play"_s), 1);
    EXPECT_TRUE(ShowForm->Image1->isHidden());
    shown->setChecked(true);
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"left"_s), thickness); // not squeezed a second time
    EXPECT_EQ(key(u"Scr1j1t1"_s, u"with"_s), width);

    // The play length takes digits only; emptied it becomes "0".
    auto *length = actControl<QLineEdit>(u"EditFixLen"_s);
    actControl<QRadioButton>(u"RadFixLen"_s)->setChecked(true);
    length->setText(u"12a"_s); // code can still write it; typing is filtered
    EXPECT_FALSE(length->hasAcceptableInput());
    length->clear();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(length, &release);
    EXPECT_EQ(ini().readString(u"Scr1j1"_s, u"FixLength"_s, {}), u"0"_s);
}

TEST_F(ScreenWindows, LocationFrameApplies)
{
    openProject();
    TreeVForm->selectNode(area(3));
    auto *frame = ProForm->FrameLocat1.get();
    frame->findChild<QLineEdit *>(u"EdtName"_s)->setText(u"时间"_s);
    frame->findChild<QLineEdit *>(u"EdtHeigth"_s)->setText(u"40"_s); // top 32 on a 64 high screen: room 32
    frame->findChild<QLineEdit *>(u"EdtWidth"_s)->setText(u"100"_s);
    frame->findChild<QLineEdit *>(u"EdtX"_s)->setText(u"50"_s);
    frame->Timer2->stop();                   // its first tick after creation is over
    EXPECT_FALSE(frame->Timer2->isActive()); // writing the edits starts nothing
    frame->EdtWidthKeyUp();
    EXPECT_TRUE(frame->Timer2->isActive());
    frame->Timer2Timer();
    EXPECT_FALSE(frame->Timer2->isActive());
    EXPECT_EQ(key(u"Scr1j1t3"_s, u"heigth"_s), 32);
    EXPECT_EQ(key(u"Scr1j1t3"_s, u"with"_s), 100);
    EXPECT_EQ(key(u"Scr1j1t3"_s, u"left"_s), 28); // clamped with the new width
    EXPECT_EQ(ini().readString(u"Scr1j1t3"_s, u"name"_s, {}), u"时间"_s);
    EXPECT_EQ(area(3)->text(0), u"时间"_s);
    EXPECT_EQ(image(3)->geometry(), QRect(28, 32, 100, 32));

    // A text that is no whole number applies nothing.
    frame->findChild<QLineEdit *>(u"EdtX"_s)->setText(u"1.5"_s);
    frame->EdtNameExit();
    frame->Timer2Timer();
    EXPECT_EQ(key(u"Scr1j1t3"_s, u"left"_s), 28);
    EXPECT_FALSE(frame->Timer2->isActive());

    // Re-enabling a running timer keeps its time.
    frame->EdtNameExit();
    const int remaining = frame->Timer2->remainingTime();
    frame->EdtNameExit();
    EXPECT_LE(frame->Timer2->remainingTime(), remaining);
}

// Dragged with the mouse, an area reaches the screen's edges exactly and moves only along the
// mouse's motion.
TEST_F(ScreenWindows, ADragReachesTheScreensEdge)
{
    openProject();
    ini().writeInteger(u"Scr1j1t2"_s, u"left"_s, 67); // an odd left: the room to the edge is 61
    AreaImage *title = image(2);
    mouse(title, QEvent::MouseMove, {57, 14}, Qt::NoButton, Qt::NoButton); // the right edge's zone
    mouse(title, QEvent::MouseButtonPress, {57, 14}, Qt::LeftButton, Qt::LeftButton);
    mouse(title, QEvent::MouseMove, {77, 14}, Qt::NoButton, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, {77, 14}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"left"_s), 67);
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"with"_s), 61);
    EXPECT_EQ(title->geometry().right(), ShowForm->width() - 1);
    EXPECT_EQ(locat(u"EdtWidth"_s), u"61"_s);

    // Moved sideways past the left edge: at 0, its top untouched.
    mouse(title, QEvent::MouseMove, {30, 14}, Qt::NoButton, Qt::NoButton);
    mouse(title, QEvent::MouseButtonPress, {30, 14}, Qt::LeftButton, Qt::LeftButton);
    for (int x : {20, 0, -40, -80})
        mouse(title, QEvent::MouseMove, {x, 14}, Qt::NoButton, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, {-80, 14}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(title->geometry(), QRect(0, 4, 61, 28));
    EXPECT_EQ(key(u"Scr1j1t2"_s, u"top"_s), 4);
}

// Typing into the location frame while its apply is due: the apply leaves the edit being typed
// in as it is, so the typed value replaces the selection; a value the screen cannot hold is applied
// clamped, and leaving the edit applies it at once and shows it so.
TEST_F(ScreenWindows, TypingInTheLocationFrameReplacesTheSelection)
{
    openProject();
    TreeVForm->selectNode(area(3)); // left 4, top 32, 120 x 28 on the 128 x 64 screen
    auto *frame = ProForm->FrameLocat1.get();
    frame->Timer2->stop();
    QLineEdit *width = frame->findChild<QLineEdit *>(u"EdtWidth"_s);
    ProForm->show();
    ProForm->activateWindow();
    QApplication::processEvents();
    const auto type = [](QWidget *edit, const QString &text) {
        for (const QChar c : text) {
            const int code = Qt::Key_0 + c.digitValue();
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &release);
        }
    };
    const auto tabInto = [](QLineEdit *edit) {
        edit->setFocus(Qt::TabFocusReason); // Tab selects the whole text
        QApplication::processEvents();
    };

    // An apply comes after Tab selected the width, before a key.
    tabInto(frame->findChild<QLineEdit *>(u"EdtX"_s));
    tabInto(width);
    ASSERT_TRUE(width->hasFocus());
    ASSERT_EQ(width->selectedText(), u"120"_s);
    frame->Timer2Timer();
    EXPECT_EQ(width->selectedText(), u"120"_s);
    type(width, u"100"_s);
    EXPECT_EQ(width->text(), u"100"_s);
    frame->Timer2Timer(); // one second after the first key, the user still typing
    EXPECT_EQ(key(u"Scr1j1t3"_s, u"with"_s), 100);
    EXPECT_EQ(width->text(), u"100"_s);
    EXPECT_EQ(image(3)->width(), 100);

    // 200 does not fit right of left 4: 124 is applied at once and shown when the user moves on.
    width->selectAll();
    type(width, u"200"_s);
    frame->Timer2Timer();
    EXPECT_EQ(key(u"Scr1j1t3"_s, u"with"_s), 124);
    EXPECT_EQ(width->text(), u"200"_s);
    tabInto(frame->findChild<QLineEdit *>(u"EdtHeigth"_s));
    EXPECT_EQ(width->text(), u"124"_s);
    EXPECT_EQ(image(3)->geometry(), QRect(4, 32, 124, 28));
    ProForm->hide();
}

TEST_F(ScreenWindows, ClockTimerDrawsTheClockAreasOfTheProgram)
{
    openProject(false, "[Scr1j1t4]\r\ntype=7\r\n[Scr1j1t5]\r\ntype=9\r\n");
    ini().writeInteger(u"Scr1j1"_s, u"Dnum"_s, 5);
    QStringList drawn;
    for (int type : {6, 7, 8})
        PreviewTable::entry(type).clockDraw = [&drawn](IniFile &, const QString &section, QImage *picture) {
            // The picture of the area's image, when it has one on the screen window.
            drawn.append(section);
            if (picture && section == u"Scr1j1t3"_s) {
                EXPECT_EQ(picture->size(), QSize(120, 28));
            }
        };
    const struct {
        QTreeWidgetItem *node;
        QStringList expected;
    } cases[] = {{program(), {u"Scr1j1t3"_s, u"Scr1j1t4"_s}},
                 {screenNode(), {u"Scr1j1t3"_s, u"Scr1j1t4"_s}}, // a screen: its program 1
                 {area(2), {u"Scr1j1t3"_s, u"Scr1j1t4"_s}}};
    for (const auto &c : cases) {
        drawn.clear();
        TreeVForm->selectNode(c.node);
        MainForm->Timer1Timer();
        EXPECT_EQ(drawn, c.expected) << c.node->text(0).toStdString();
    }
    for (int type : {6, 7, 8})
        PreviewTable::entry(type).clockDraw = {};
    drawn.clear();
    MainForm->Timer1Timer(); // empty hooks draw nothing
    EXPECT_TRUE(drawn.isEmpty());
}
