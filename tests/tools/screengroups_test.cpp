// The screen groups window: the project keys after adding, checking, unchecking, deleting and
// clearing, the two modes of the window, and the screens a group send lists.
#include "app/startup.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "fakecard_programs.h"
#include "link/sendtoallstate.h"
#include "model/openproject.h"
#include "model/screengroups.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "scriptedprompts.h"
#include "shell/languageinuse.h"
#include "tempdir.h"
#include "tools/tmanage.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

class ScreenGroupsWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        AppDirs::setCurrent(AppDirs(dir->path(), dir->file(u"user"_s), dir->file(u"scratch"_s)));
        Startup::createWindows();
        LinkTiming::instance().useEventPasses();
    }
    static void TearDownTestSuite()
    {
        LinkTiming::instance().useEventPasses(0);
        Startup::destroyWindows();
        delete dir;
        dir = nullptr;
    }
    void TearDown() override { Manage->hide(); }

    // A project of `screens` screens named S1, S2, ... and the given group keys.
    QString open(int screens, const QString &groups = {})
    {
        QString text = u"[scrnum]\nscrnum="_s + QString::number(screens) + u'\n';
        for (int s = 1; s <= screens; ++s)
            text += u"[Scr%1]\nname=S%1\nactnum=0\n"_s.arg(s);
        const QString file = dir->write(u"p"_s + QString::number(++projects) + u"/Project.ini"_s, Gbk::encode(text + groups));
        TreeVForm->TreeView1->clear();
        MainForm->LoadProject(file);
        return file;
    }
    // The group sections of the project file as written: "[groupnum]" and "[group<j>]" with
    // their lines, in file order.
    static QString groupKeys(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString out;
        bool keep = false;
        for (const QString &line : Gbk::decode(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QString l = line.trimmed();
            if (l.startsWith(u'['))
                keep = l.startsWith(u"[group"_s);
            if (keep)
                out += l + u'\n';
        }
        return out;
    }
    static QListWidget *screens() { return Manage->findChild<QListWidget *>(u"CheckListBox1"_s); }
    static QTreeWidget *groups() { return Manage->findChild<QTreeWidget *>(u"TreeView1"_s); }
    static void click(int item, bool checked)
    {
        screens()->item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // The screen list: "x" checked, "-" greyed and checked, "." unchecked.
    static QString marks()
    {
        QString out;
        for (int i = 0; i < screens()->count(); ++i) {
            const QListWidgetItem *item = screens()->item(i);
            out += item->checkState() != Qt::Checked          ? u'.'
                   : (item->flags() & Qt::ItemIsEnabled) != 0 ? u'x'
                                                              : u'-';
        }
        return out;
    }

    static inline TempDir *dir = nullptr;
    static inline int projects = 0;
};

// Opened to edit (编组) on a project without groups: group 1 is made; then every edit, each
// followed by the group keys exactly as the file holds them.
TEST_F(ScreenGroupsWindow, EditsWriteTheGroupKeys)
{
    const QString file = open(5);
    bool ran = false;
    QTimer::singleShot(0, Manage, [&] {
        ran = true;
        EXPECT_FALSE(Manage->findChild<QPushButton *>(u"bt_send"_s)->isVisible());
        EXPECT_EQ(groupKeys(file), u"[groupnum]\ngroupnum=1\n[group1]\nname=1\n"_s);
        EXPECT_EQ(groups()->topLevelItemCount(), 1);
        EXPECT_EQ(groups()->currentItem(), nullptr); // the new group is not selected

        const struct {
            const char *what;
            std::function<void()> edit;
            QString keys;
            QString marks;
        } steps[] = {
            {"add", [] { Manage->bt_addClick(); },
             u"[groupnum]\ngroupnum=2\n[group1]\nname=1\n[group2]\nname=2\n"_s, u"....."_s},
            {"select 1, check 3 and 1",
             [] {
                 groups()->setCurrentItem(groups()->topLevelItem(0));
                 click(2, true);
                 click(0, true);
             },
             u"[groupnum]\ngroupnum=2\n[group1]\nname=1\ng1s1=3\ngnum=2\ng1s2=1\n[group2]\nname=2\n"_s, u"x.x.."_s},
            {"select 2, check 5 and 4",
             [] {
                 groups()->setCurrentItem(groups()->topLevelItem(1));
                 click(4, true);
                 click(3, true);
             },
             u"[groupnum]\ngroupnum=2\n[group1]\nname=1\ng1s1=3\ngnum=2\ng1s2=1\n[group2]\nname=2\ng2s1=5\ngnum=2\ng2s2=4\n"_s,
             u"-.-xx"_s},
            {"uncheck 5: 4 moves up",
             [] { click(4, false); },
             u"[groupnum]\ngroupnum=2\n[group1]\nname=1\ng1s1=3\ngnum=2\ng1s2=1\n[group2]\nname=2\ng2s1=4\ngnum=1\n"_s,
             u"-.-x."_s},
            {"select all in group 2",
             [] { Manage->bt_allClick(); },
             u"[groupnum]\ngroupnum=2\n[group1]\nname=1\ng1s1=3\ngnum=2\ng1s2=1\n[group2]\nname=2\ng2s1=4\ngnum=3\ng2s2=2\ng2s3=5\n"_s,
             u"-x-xx"_s},
            {"delete group 1: group 2 becomes group 1",
             [] {
                 groups()->setCurrentItem(groups()->topLevelItem(0));
                 Manage->bt_DeleteClick();
             },
             u"[groupnum]\ngroupnum=1\n[group1]\nname=2\ng1s1=4\ng1s2=2\ng1s3=5\ngnum=3\n"_s, u".x.xx"_s},
            {"rename",
             [] {
                 Manage->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"东门"_s);
                 Manage->bt_updateClick();
             },
             u"[groupnum]\ngroupnum=1\n[group1]\nname=东门\ng1s1=4\ng1s2=2\ng1s3=5\ngnum=3\n"_s, u".x.xx"_s},
            {"clear the selected group",
             [] { Manage->bt_NowClick(); },
             u"[groupnum]\ngroupnum=1\n[group1]\nname=东门\ngnum=0\n"_s, u"....."_s},
            {"add, fill and clear all",
             [] {
                 Manage->bt_addClick();
                 click(0, true);
                 groups()->setCurrentItem(groups()->topLevelItem(1));
                 click(1, true);
                 Manage->bt_DallClick();
             },
             u"[groupnum]\ngroupnum=2\n[group1]\nname=东门\ngnum=0\n[group2]\nname=2\ngnum=0\n"_s, u"....."_s},
        };
        for (const auto &step : steps) {
            SCOPED_TRACE(step.what);
            step.edit();
            EXPECT_EQ(groupKeys(file), step.keys);
            EXPECT_EQ(marks(), step.marks);
        }
        // After clearing all, the screen list waits for a group's selection.
        EXPECT_FALSE(screens()->isEnabled());
        Manage->bt_colseClick();
    });
    MainForm->N19Click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(sendToAllState().ManageMode);
}

// In a project without groups no group is current until the user chooses one: the tree taking
// the keyboard focus highlights nothing, and a screen clicked then joins no group. A chosen group
// is highlighted and takes the screens; deleting it highlights the group that takes its place.
TEST_F(ScreenGroupsWindow, NoGroupIsCurrentUntilOneIsChosen)
{
    const QString file = open(3);
    bool ran = false;
    QTimer::singleShot(0, Manage, [&] {
        ran = true;
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(groups(), &focus);
        EXPECT_TRUE(groups()->selectedItems().isEmpty());
        EXPECT_FALSE(screens()->isEnabled());
        click(0, true);
        EXPECT_EQ(groupKeys(file), u"[groupnum]\ngroupnum=1\n[group1]\nname=1\n"_s);

        Manage->bt_addClick();
        groups()->setCurrentItem(groups()->topLevelItem(0));
        EXPECT_TRUE(groups()->topLevelItem(0)->isSelected());
        EXPECT_TRUE(screens()->isEnabled());
        click(1, true);
        EXPECT_EQ(groupKeys(file), u"[groupnum]\ngroupnum=2\n[group1]\nname=1\ng1s1=2\ngnum=1\n[group2]\nname=2\n"_s);
        Manage->bt_DeleteClick();
        ASSERT_EQ(groups()->topLevelItemCount(), 1);
        EXPECT_EQ(groups()->selectedItems(), QList<QTreeWidgetItem *>{groups()->currentItem()});
        EXPECT_EQ(marks(), u"..."_s);
        Manage->bt_colseClick();
    });
    MainForm->N19Click();
    EXPECT_TRUE(ran);
}

// Opened to send (组发送): the send button shows; the selected group's members 4 and 2 send
// "1,3," through the main window's send, the other group's member and an entry naming no screen
// are left out. Damaged counts read as none or at most 1,000.
TEST_F(ScreenGroupsWindow, SendListsTheSelectedGroupAscending)
{
    open(4, u"[groupnum]\ngroupnum=2\n[group1]\nname=A\ngnum=3\ng1s1=4\ng1s2=2\ng1s3=9\n"
             "[group2]\nname=B\ngnum=1\ng2s1=1\n"_s);
    QStringList sent;
    bool wired = false;
    QTimer::singleShot(0, Manage, [&] {
        EXPECT_TRUE(Manage->findChild<QPushButton *>(u"bt_send"_s)->isVisible());
        EXPECT_EQ(marks(), u"-x.x"_s);
        wired = bool(Manage->NSendAllData);
        Manage->NSendAllData = [&] { sent.append(sendToAllState().GroupSendList); };
        Manage->bt_sendClick();
        Manage->close();
    });
    MainForm->NGroupSentClick();
    EXPECT_TRUE(wired);
    EXPECT_EQ(sent, QStringList{u"1,3,"_s});
    EXPECT_FALSE(sendToAllState().ManageMode);

    // Damaged counts: a negative "groupnum" is no group (group 1 is made), a huge "gnum" is cut.
    const QString file = open(2, u"[groupnum]\ngroupnum=-4\n[group1]\nname=X\ngnum=99999999\ng1s1=2\n"_s);
    Manage->show();
    EXPECT_EQ(groups()->topLevelItemCount(), 1);
    EXPECT_EQ(IniFile(file).readInteger(u"groupnum"_s, u"groupnum"_s, 0), 1);
    open(2, u"[groupnum]\ngroupnum=99999999\n[group1]\nname=X\ngnum=99999999\ng1s1=2\n"_s);
    Manage->hide();
    Manage->show();
    EXPECT_EQ(groups()->topLevelItemCount(), ScreenGroups::MaxGroupsRead);
    EXPECT_EQ(marks(), u".x"_s);
    EXPECT_EQ(ScreenGroups::memberEntries(*openProject().ProjectIni, 1).size(), ScreenGroups::MaxMembersRead);
}

// The group send end to end: group 1 holds screens 4 and 2 (4 listed twice), group 2 screen 1;
// sending group 1 from the window reaches the cards of screens 2 and 4 once each through the main
// window's send, and the card of screens 1 and 3 hears nothing.
TEST_F(ScreenGroupsWindow, GroupSendReachesItsScreensOnly)
{
    FakeCard two, four, others;
    FakeCardPrograms twoStore(two), fourStore(four), othersStore(others);
    ASSERT_TRUE(FakeCard::listenUdpTogether({&two, &four, &others},
                                            {QHostAddress(u"127.0.0.2"_s), QHostAddress(u"127.0.0.3"_s),
                                             QHostAddress(u"127.0.0.4"_s)}));
    const QString port = QString::number(two.udpPort());
    QString text = u"[scrnum]\nscrnum=4\n"_s;
    const char16_t *hosts[] = {u"127.0.0.4", u"127.0.0.2", u"127.0.0.4", u"127.0.0.3"};
    for (int s = 1; s <= 4; ++s)
        text += u"[Scr%1]\nname=屏幕1\nScrWidth=512\nScrHeigth=256\nScrColor=1\nactnum=1\nCommunicate=1\nIP=%2\n"
                "Port=%3\n[Scr%1j1]\nname=A\nDnum=0\n"_s.arg(s)
                    .arg(QString::fromUtf16(hosts[s - 1]), port);
    text +=
        u"[groupnum]\ngroupnum=2\n[group1]\nname=A\ngnum=3\ng1s1=4\ng1s2=2\ng1s3=4\n[group2]\nname=B\ngnum=1\ng2s1=1\n"_s;
    const QString file = dir->write(u"p"_s + QString::number(++projects) + u"/Project.ini"_s, Gbk::encode(text));
    TreeVForm->TreeView1->clear();
    MainForm->LoadProject(file);
    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));

    ScriptedPrompts prompts;
    bool ran = false;
    QTimer::singleShot(0, Manage, [&] {
        ran = true;
        Manage->bt_sendClick();
        Manage->close();
    });
    MainForm->NGroupSentClick();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(prompts.allAnswered());
    for (FakeCard *card : {&two, &four}) {
        card->takeWaiting();
        EXPECT_EQ(card->clearCount, 1);
        EXPECT_EQ(card->dataOf(20), (QList<QByteArray>{"S0,", "S1,"}));
    }
    EXPECT_EQ(others.takeWaiting() + others.received.size(), 0);
    EXPECT_TRUE(sendToAllState().GroupSendList.isEmpty()); // consumed by the send
}

// A group written elsewhere may list a screen more than once (or as "02"): unticking the screen
// takes every entry naming it out of the group, so the group send no longer lists it; the other
// entries keep their order.
TEST_F(ScreenGroupsWindow, UntickingAScreenListedTwiceTakesItOutOfTheGroup)
{
    const struct {
        const char *what;
        QString entries; // the stored g1s<k> values, in order
        int untick;      // item of the screen list
        QString keys;    // group 1 afterwards
        QString sendList;
    } cases[] = {
        {"listed twice", u"2,3,2"_s, 1, u"[group1]\nname=A\ng1s1=3\ngnum=1\n"_s, u"2,"_s},
        {"listed only twice", u"2,2"_s, 1, u"[group1]\nname=A\ngnum=0\n"_s, QString()},
        {"once as 02", u"3,02,1,2"_s, 1, u"[group1]\nname=A\ng1s1=3\ng1s2=1\ngnum=2\n"_s, u"0,2,"_s},
        {"three times, an entry naming no screen kept", u"1,1,9,1,3"_s, 0,
         u"[group1]\nname=A\ng1s1=9\ng1s2=3\ngnum=2\n"_s, u"2,"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString group = u"[groupnum]\ngroupnum=1\n[group1]\nname=A\n"_s;
        const QStringList entries = c.entries.split(u',');
        for (qsizetype k = 0; k < entries.size(); ++k)
            group += u"g1s%1=%2\n"_s.arg(k + 1).arg(entries.at(k));
        group += u"gnum="_s + QString::number(entries.size()) + u'\n';
        const QString file = open(3, group);
        bool ran = false;
        QTimer::singleShot(0, Manage, [&] {
            ran = true;
            groups()->setCurrentItem(groups()->topLevelItem(0));
            ASSERT_EQ(screens()->item(c.untick)->checkState(), Qt::Checked);
            click(c.untick, false);
            EXPECT_EQ(screens()->item(c.untick)->checkState(), Qt::Unchecked);
            Manage->bt_colseClick();
        });
        MainForm->N19Click();
        EXPECT_TRUE(ran);
        EXPECT_EQ(groupKeys(file), u"[groupnum]\ngroupnum=1\n"_s + c.keys);
        EXPECT_EQ(ScreenGroups::sendList(*openProject().ProjectIni, 1, 3), c.sendList);
    }
}
