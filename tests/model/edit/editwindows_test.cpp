// The editing commands through the windows: the adders, deleting, the layer commands, the
// selection display and the layout check.

#include "app/tmainform.h"
#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "areas/clock/tframecartoon.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "screen/areaimage.h"
#include "screen/tframeact.h"
#include "screen/tframelocat.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "scriptedprompts.h"
#include "tempdir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the real main, tree, property and screen windows over a small project in a temporary
// directory. A test selects a tree node, calls a click handler or triggers an action, then
// compares what the windows and the project hold: tree nodes, project keys, the stacking list in
// ListBoxScr, area images and property fields. These have to agree after an edit, so many tests
// check several of them. The windows are reached through global pointers, so SetUp builds them
// before loading the project. Prompts are scripted and must be expected before the call that
// raises them.
class EditWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any window is built, so that a path looked up during construction already
        // lies below the test's own directory.
        AppDirs::setCurrent(AppDirs(dir.file(u"prog"_s), dir.file(u"user"_s), dir.file(u"scratch"_s)));
        ShowForm = new TShowForm;
        ProForm = new TProForm;
        TreeVForm = new TTreeVForm;
        MainForm = new TMainForm;
        languageInUse().Texts.loadAll(nullptr); // the built-in texts
        MainForm->ConnectTreeKeys();
        // Two screens with one program each and no areas. Positions and messages checked later
        // follow from these values: the 256 by 64 size, the names S1 and P1, and the network
        // address of screen 2.
        const QString file =
            dir.write(u"p/Project.ini"_s, "[scrnum]\r\nscrnum=2\r\n"
                                          "[Scr1]\r\nname=S1\r\nScrWidth=256\r\nScrHeigth=64\r\nactnum=1\r\n"
                                          "[Scr1j1]\r\nname=P1\r\n"
                                          "[Scr2]\r\nname=S2\r\nCommunicate=1\r\nIP=10.0.0.9\r\nactnum=1\r\n"
                                          "[Scr2j1]\r\nname=Q1\r\n");
        MainForm->LoadProject(file);
        openProject().ProjectLoaded = true;
        // The adders work from the tree's current node, so each test starts with the program of
        // screen 1 selected.
        TreeVForm->selectNode(program());
    }
    void TearDown() override
    {
        // Runs while dir and prompts still exist, since fixture members are destroyed only after
        // TearDown. The windows go in the reverse order of their creation.
        delete MainForm;
        delete TreeVForm;
        delete ProForm;
        delete ShowForm;
        MainForm = nullptr;
        TreeVForm = nullptr;
        ProForm = nullptr;
        ShowForm = nullptr;
    }
    // Looks the node up afresh on each call; it needs a first screen that has at least one
    // program.
    static QTreeWidgetItem *program() { return TreeVForm->TreeView1->topLevelItem(0)->child(0); }
    // Qt keeps sibling widgets in stacking order in children(), and raise() and lower() move them
    // there, so the names run from the bottom image to the top one.
    static QStringList images()
    {
        QStringList names;
        for (QObject *child : ShowForm->children())
            if (auto *image = qobject_cast<AreaImage *>(child))
                names.append(image->objectName());
        return names;
    }
    // A missing field gives a text that no expectation matches, so the check fails readably
    // instead of dereferencing null.
    static QString edit(QWidget *frame, const QString &name)
    {
        auto *e = frame->findChild<QLineEdit *>(name);
        return e ? e->text() : u"(missing)"_s;
    }
    // isVisible() would also be false while the enclosing window is not shown; isHidden() reflects
    // the panel's own state.
    static bool shown(QWidget *panel) { return !panel->isHidden(); }

    TempDir dir;
    ScriptedPrompts prompts; // an unexpected prompt fails the test
};

} // namespace

TEST_F(EditWindows, AddersAppendSelectAndStackTheNewAreas)
{
    MainForm->ToolBAddTextClick();
    MainForm->ToolBAddTitleClick(); // with an area selected: added to its program
    MainForm->NAddCartoonClick();
    QTreeWidgetItem *prog = program();
    ASSERT_EQ(prog->childCount(), 3);
    EXPECT_EQ(prog->child(0)->text(0), u"图文1"_s);
    EXPECT_EQ(prog->child(1)->text(0), u"字幕1"_s);
    EXPECT_EQ(prog->child(2)->text(0), u"动画1"_s);
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), prog->child(2));
    // The list runs from the top area down, the reverse of images(): area 3, added last, lies in
    // front.
    EXPECT_EQ(openProject().ListBoxScr.first(), u"3,2,1"_s);
    EXPECT_EQ(images(), QStringList({u"Scr1j1t1"_s, u"Scr1j1t2"_s, u"Scr1j1t3"_s}));
    // The file name carries the same digits as the section, 1, 1 and 2, which keeps the files of
    // different areas apart.
    EXPECT_EQ(openProject().ProjectIni->readString(u"Scr1j1t2"_s, u"dir"_s, {}), u"字幕112.rtf"_s);

    // The property window shows the location frame and the area's own frame.
    EXPECT_TRUE(shown(ProForm->FrameLocat1));
    EXPECT_TRUE(shown(ProForm->FrameCartoon1));
    EXPECT_FALSE(shown(ProForm->FrameAct1));
    EXPECT_EQ(edit(ProForm->FrameLocat1, u"EdtName"_s), u"动画1"_s);
    EXPECT_EQ(edit(ProForm->FrameLocat1, u"EdtWidth"_s), u"60"_s);
    // A new area is centred across the screen: (256 - 60) / 2 = 98.
    EXPECT_EQ(edit(ProForm->FrameLocat1, u"EdtX"_s), u"98"_s);

    // Ctrl+1 released in the tree adds a program; with an area selected it asks for a screen, in a
    // plain box captioned with the application title.
    TreeVForm->show();
    // sendEvent delivers synchronously, so the event may live on the stack and the result can be
    // checked as soon as the lambda returns.
    const auto ctrl1 = [] {
        QKeyEvent event(QEvent::KeyRelease, Qt::Key_1, Qt::ControlModifier);
        QApplication::sendEvent(TreeVForm->TreeView1, &event);
    };
    prompts.expect(u"请选择一个屏幕"_s);
    ctrl1();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(prompts.seen().last().caption, u"QUORVALINE 3.0"_s);
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItem(0)->childCount(), 1);
    TreeVForm->selectNode(program());
    ctrl1();
    EXPECT_EQ(TreeVForm->TreeView1->topLevelItem(0)->childCount(), 2);
    // One entry per program over both screens: P1 with its three areas, then the new program and
    // Q1, both still empty.
    EXPECT_EQ(openProject().ListBoxScr, QStringList({u"3,2,1"_s, u""_s, u""_s}));
    EXPECT_TRUE(shown(ProForm->FrameAct1));
    EXPECT_EQ(edit(ProForm->FrameAct1, u"EdtName"_s), u"节目1"_s);
}

TEST_F(EditWindows, TheNinthAreaAndAMissingSelectionAreRefusedWithTheirMessages)
{
    // Each added area becomes the selected node, yet the next one still goes to the same program,
    // which fills up to the limit of eight.
    for (int i = 0; i < 8; ++i)
        MainForm->NAddTemperClick();
    prompts.expect(u"最多支持8个区域"_s);
    MainForm->NAddNoiseClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(prompts.seen().last().caption, u"提示"_s);
    EXPECT_EQ(program()->childCount(), 8);

    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0));
    prompts.expect(u"请选择一个节目"_s);
    MainForm->ToolBAddTimeClick();
    MainForm->NAddTimeCountClick(); // silent
    EXPECT_TRUE(prompts.allAnswered());
    // Counts the whole test: one message for the ninth area and one for the missing program, so
    // the last call added none.
    EXPECT_EQ(prompts.seen().size(), 2);
}

TEST_F(EditWindows, DeletingAnAreaRenamesTheLaterImagesAndAnswerNoChangesNothing)
{
    MainForm->ToolBAddTextClick();
    MainForm->ToolBAddTimeClick();
    MainForm->ToolBAddTimePlateClick();
    TreeVForm->selectNode(program()->child(0));
    prompts.expect(u"确定要删除吗？"_s, PromptAnswer::No);
    MainForm->ToolButton4Click();
    EXPECT_EQ(program()->childCount(), 3);
    prompts.expect(u"确定要删除吗？"_s, PromptAnswer::Yes);
    MainForm->ToolButton4Click();
    ASSERT_EQ(program()->childCount(), 2);
    EXPECT_EQ(program()->child(0)->text(0), u"时间1"_s);
    // The sections move down with the areas: the time area was Scr1j1t2 and takes over Scr1j1t1.
    EXPECT_EQ(openProject().ProjectIni->readString(u"Scr1j1t1"_s, u"name"_s, {}), u"时间1"_s);
    EXPECT_EQ(openProject().ListBoxScr.first(), u"2,1"_s);
    QStringList names = images();
    // Only the set of names matters here, and children() would give them in stacking order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, QStringList({u"Scr1j1t1"_s, u"Scr1j1t2"_s}));
    EXPECT_EQ(TreeVForm->findAreaImage(u"Scr1j1t1"_s)->type, 6);
}

// The toolbar's 删除 of a program selects the parent of the node the tree selected in its place:
// the screen, with its summary in the property window.
TEST_F(EditWindows, DeletingAProgramFromTheToolbarSelectsItsScreen)
{
    QTreeWidgetItem *screen = TreeVForm->TreeView1->topLevelItem(0);
    MainForm->ToolBAddActClick();
    MainForm->ToolBAddActClick();
    ASSERT_EQ(screen->childCount(), 3);
    // Row 1 has a neighbour on both sides; row 0, deleted next, has only a following one. The tree
    // may thus pick a different replacement node, but the selection must end on the screen both
    // times.
    for (int row : {1, 0}) {
        TreeVForm->selectNode(screen->child(row));
        prompts.expect(u"确定要删除吗？"_s, PromptAnswer::Yes);
        MainForm->ToolButton4Click();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(TreeVForm->TreeView1->currentItem(), screen) << row;
        EXPECT_TRUE(shown(ProForm->findChild<QGroupBox *>(u"GroupBScreenInfo"_s))) << row;
    }
    EXPECT_EQ(screen->childCount(), 1);
    EXPECT_EQ(openProject().ProjectIni->readInteger(u"Scr1"_s, u"actnum"_s, 0), 1);
}

TEST_F(EditWindows, LayerCommandsRestackTheImages)
{
    MainForm->ToolBAddTextClick(); // all three overlap in the middle of the screen
    MainForm->ToolBAddTextClick();
    MainForm->ToolBAddTextClick();
    EXPECT_EQ(images(), QStringList({u"Scr1j1t1"_s, u"Scr1j1t2"_s, u"Scr1j1t3"_s}));
    TreeVForm->selectNode(program()->child(0));
    TreeVForm->NTop->trigger();
    // Area 1 moves from the back of 3,2,1 to the front; the other two keep their relative order.
    EXPECT_EQ(openProject().ListBoxScr.first(), u"1,3,2"_s);
    EXPECT_EQ(images().last(), u"Scr1j1t1"_s);
    // Area 1 is still the selected one, so this undoes the previous command and brings back 3,2,1.
    TreeVForm->NBottom->trigger();
    EXPECT_EQ(openProject().ListBoxScr.first(), u"3,2,1"_s);
    EXPECT_EQ(images().first(), u"Scr1j1t1"_s);
}

TEST_F(EditWindows, ScreenNodesShowTheSummary)
{
    // Written after loading, so the summary must read the keys when the node is selected.
    openProject().ProjectIni->writeInteger(u"Scr1"_s, u"CardAddress"_s, 3);
    openProject().ProjectIni->writeInteger(u"Scr2"_s, u"CardAddress"_s, 12);
    const QList<QWidget *> edges = {ShowForm->Image1, ShowForm->Image3, ShowForm->Image4, ShowForm->Image5};
    for (QWidget *edge : edges)
        edge->show(); // as a program with its running border leaves them
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0));
    auto *info = ProForm->findChild<QGroupBox *>(u"GroupBScreenInfo"_s);
    EXPECT_TRUE(shown(info));
    EXPECT_FALSE(shown(ProForm->FrameAct1));
    // The project text gives screen 1 neither a port nor a baud rate, so these two labels show the
    // values used when none is set.
    EXPECT_EQ(info->findChild<QLabel *>(u"Label4"_s)->text(), u"串口：COM1"_s);
    EXPECT_EQ(info->findChild<QLabel *>(u"Label9"_s)->text(), u"波特率：115200"_s);
    EXPECT_EQ(info->findChild<QLabel *>(u"Label7"_s)->text(), u"卡地址：3"_s);
    EXPECT_EQ(ShowForm->size(), QSize(256, 64));
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(1));
    EXPECT_EQ(info->findChild<QLabel *>(u"Label8"_s)->text(), u"IP地址：10.0.0.9"_s);
    // The labels are shared by both screens; without clearing, COM1 from screen 1 would remain
    // beside the IP address.
    EXPECT_EQ(info->findChild<QLabel *>(u"Label4"_s)->text(), QString());
    EXPECT_EQ(info->findChild<QLabel *>(u"Label7"_s)->text(), u"卡地址：12"_s); // its own, not screen 1's
    for (QWidget *edge : edges)
        EXPECT_TRUE(edge->isHidden()) << edge->objectName().toStdString(); // no running border on a screen
}

TEST_F(EditWindows, TheLayoutCheckShowsTheFirstProblem)
{
    MainForm->ToolBAddTextClick();
    EXPECT_TRUE(MainForm->CheckScreenLayout(1));
    MainForm->ToolBAddTextClick();
    // The second text area is centred just like the first, so they overlap. The message names the
    // screen, the program and both area numbers.
    prompts.expect(u"S1包含的P1中区域1与2重叠"_s);
    EXPECT_FALSE(MainForm->CheckScreenLayout(1));
    EXPECT_EQ(prompts.seen().last().caption, u"QUORVALINE 3.0"_s);
}

TEST_F(EditWindows, PositionEditsMoveTheScreenWindow)
{
    ASSERT_NE(ProForm->EditX, nullptr);
    EXPECT_EQ(ProForm->EditX->text(), u"200"_s);
    EXPECT_EQ(ProForm->EditY->text(), u"300"_s);
    EXPECT_TRUE(ProForm->EditX->isHidden());
    // The language pass finds the labels in the screen summary.
    auto *info = ProForm->findChild<QGroupBox *>(u"GroupBScreenInfo"_s);
    // A direct-child search, so the label must belong to the group box itself and not to a nested
    // widget.
    EXPECT_EQ(info->findChild<QLabel *>(u"LabX"_s, Qt::FindDirectChildrenOnly), ProForm->LabX);

    ShowForm->move(5, 6);
    ProForm->EditX->setText(u"-"_s); // a minus sign being typed moves nothing
    EXPECT_EQ(ShowForm->pos(), QPoint(5, 6));
    ProForm->EditX->setText(u"-20"_s);
    // Both edits are applied together: y becomes 300 from EditY, although the window stood at 6.
    EXPECT_EQ(ShowForm->pos(), QPoint(-20, 300));
    ProForm->EditY->setText(QString()); // an empty edit becomes 0
    EXPECT_EQ(ProForm->EditY->text(), u"0"_s);
    EXPECT_EQ(ShowForm->pos(), QPoint(-20, 0));
    ProForm->EditX->setText(u"1%"_s); // no whole number: the window stays
    EXPECT_EQ(ShowForm->pos(), QPoint(-20, 0));
}

TEST_F(EditWindows, ClosingTheTreeOrPropertyWindowClearsItsMenuMark)
{
    auto *actForm = MainForm->findChild<QAction *>(u"NActForm"_s);
    auto *proForm = MainForm->findChild<QAction *>(u"NProForm"_s);
    ASSERT_TRUE(actForm && proForm);
    // Both marks are set by hand first, so that finding them cleared below can only come from
    // closing the windows.
    actForm->setChecked(true);
    proForm->setChecked(true);
    TreeVForm->show();
    ProForm->show();
    // Closing must hide the window and not delete it: the checks below and TearDown still use the
    // pointer.
    TreeVForm->close();
    ProForm->close();
    EXPECT_FALSE(actForm->isChecked());
    EXPECT_FALSE(proForm->isChecked());
    EXPECT_TRUE(TreeVForm->isHidden());
    EXPECT_TRUE(ProForm->isHidden());
}
