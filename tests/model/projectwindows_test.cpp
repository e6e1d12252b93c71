// The project commands end to end: the main window, the tree window, the screen window and the
// screen settings' add button on temporary folders.

#include "propertyframes.h"
#include "areas/text/tframetext.h"
#include "app/tmainform.h"
#include "model/layerlist.h"
#include "model/openproject.h"
#include "model/projecttree.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/serialport.h"
#include "projectfixture.h"
#include "screen/areaimage.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "scriptedprompts.h"
#include "settings/tscrsettingform.h"
#include "tempdir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class ProjectWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.file(u"prog/Image/liushui"_s));
        const QDir patterns(QStringLiteral(QUOR_DATA_DIR) + u"/Image/liushui"_s);
        for (const QString &name : patterns.entryList(QDir::Files))
            QFile::copy(patterns.filePath(name), dir.file(u"prog/Image/liushui/"_s + name));
        AppDirs::setCurrent(AppDirs(dir.file(u"prog"_s), dir.file(u"user"_s), dir.file(u"scratch"_s)));
        ShowForm = new TShowForm;
        ProForm = new TProForm;
        TreeVForm = new TTreeVForm;
        ScrSettingForm = new TScrSettingForm;
        MainForm = new TMainForm;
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

    // The tree as text: one line per node, indented by level.
    static QStringList treeLines()
    {
        QStringList lines;
        const std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *node, int level) {
            lines.append(QString(level * 2, u' ') + node->text(0));
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), level + 1);
        };
        for (int i = 0; i < TreeVForm->TreeView1->topLevelItemCount(); ++i)
            walk(TreeVForm->TreeView1->topLevelItem(i), 0);
        return lines;
    }
    // The area images on the screen window, back to front.
    static QStringList imageOrder()
    {
        QStringList names;
        for (QObject *child : ShowForm->children())
            if (auto *image = qobject_cast<AreaImage *>(child))
                names.append(image->objectName());
        return names;
    }
    QString writable(const QString &relative) const { return AppDirs::current().writableFile(relative); }

    TempDir dir;
};

} // namespace

TEST_F(ProjectWindows, FirstStartMakesTheDefaultProject)
{
    EXPECT_EQ(ShowForm->size(), QSize(256, 64)); // the default screen's size from the start
    ASSERT_TRUE(MainForm->FirstShowProject());
    EXPECT_EQ(ShowForm->size(), QSize(256, 64));
    const QString folder = writable(u"Project"_s);
    const QString projectFile = QDir::toNativeSeparators(folder + u"/Project.ini"_s);
    EXPECT_EQ(readBytes(projectFile),
              Gbk::encode(u"[scrnum]\r\nscrnum=1\r\n"
                          u"[Scr1]\r\nname=屏幕1\r\nCommunicate=0\r\nDalyTime=3\r\nCardAddress=1\r\n"
                          u"ColorAdjust=32\r\nComm=0\r\nBaud=4\r\nScrWidth=256\r\nScrHeigth=64\r\nactnum=1\r\n"
                          u"[Scr1j1]\r\nname=节目1\r\n"_s));
    EXPECT_EQ(readBytes(writable(u"path.ini"_s)),
              Gbk::encode(u"[Path]\r\npath="_s + projectFile + u"\r\n[PID]\r\nSucce=\r\n"_s));
    EXPECT_TRUE(QFileInfo(folder + u"/Image/Clock"_s).isDir());
    EXPECT_TRUE(QFileInfo(folder + u"/File"_s).isDir());
    EXPECT_EQ(MainForm->statusText(0), u"工程：Project"_s);
    EXPECT_EQ(treeLines(), (QStringList{u"屏幕1"_s, u"  节目1"_s}));
    EXPECT_EQ(openProject().ListBoxScr, QStringList{QString()});
    EXPECT_TRUE(openProject().ProjectLoaded);

    // The next start opens the same project and writes nothing.
    const QByteArray pathBytes = readBytes(writable(u"path.ini"_s));
    TearDown();
    SetUp();
    ASSERT_TRUE(MainForm->FirstShowProject());
    EXPECT_EQ(treeLines(), (QStringList{u"屏幕1"_s, u"  节目1"_s}));
    EXPECT_EQ(readBytes(writable(u"path.ini"_s)), pathBytes);
}

TEST_F(ProjectWindows, AnUncreatableDefaultFolderLeavesNothingToWriteInto)
{
    QDir().mkpath(QFileInfo(writable(u"Project"_s)).path());
    {
        QFile blocker(writable(u"Project"_s));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should go
    }
    ScriptedPrompts prompts;
    prompts.expect(u"Cannot   create "_s);
    EXPECT_FALSE(MainForm->FirstShowProject());
    EXPECT_FALSE(openProject().ProjectLoaded);
    EXPECT_EQ(openProject().ProjectIni, nullptr);

    // No later command writes into the project that does not exist.
    ScrSettingForm->ButAddScrClick();
    MainForm->AddDefaultScreen();
    EXPECT_TRUE(treeLines().isEmpty());
    prompts.expectFile(dir.file(u"copy"_s)).expect(u"另存为失败！"_s);
    MainForm->N1Click();
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"copy"_s)));
    EXPECT_TRUE(prompts.allAnswered());
}

TEST_F(ProjectWindows, HandWrittenProjectLoadsIntoTheTreeAndTheScreen)
{
    const QString file = dir.write(u"hand/Project.ini"_s, handWrittenProject());
    // The property window's panels shown during the load, in order.
    struct PanelShows : QObject {
        QStringList names;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *w = qobject_cast<QWidget *>(watched);
            if (event->type() == QEvent::ShowToParent && w && ProForm && ProForm->isAncestorOf(w) &&
                (ProForm->frames().contains(w) || w->objectName() == u"GroupBScreenInfo"_s))
                names.append(w->objectName());
            return false;
        }
    } shows;
    qApp->installEventFilter(&shows);
    MainForm->LoadProject(file);
    qApp->removeEventFilter(&shows);
    openProject().ProjectLoaded = true;
    // Only the selected node's panels are shown, once: none of those of the nodes selected on the
    // way is laid out before the first paint.
    QStringList shownNow;
    for (QWidget *frame : ProForm->frames())
        if (frame->isVisibleTo(ProForm))
            shownNow.append(frame->objectName());
    shownNow.sort();
    shows.names.sort();
    EXPECT_EQ(shows.names.join(u' ').toStdString(), shownNow.join(u' ').toStdString());

    EXPECT_EQ(treeLines(), (QStringList{u"门口大屏"_s,  u"  欢迎"_s,    u"    图文1"_s, u"    字幕1"_s, u"    老图文"_s,
                                        u"    时间1"_s, u"  钟表"_s,    u"    表盘1"_s, u"    计时1"_s, u"    温度1"_s,
                                        u"    湿度1"_s, u"    动画1"_s, u"    噪声1"_s, u"    农历1"_s, u"0"_s,
                                        u"  空节目"_s,  u"侧屏"_s,      u"  节目1"_s,   u"    左"_s,    u"    右"_s}));
    EXPECT_EQ(openProject().ListBoxScr, (QStringList{u"4,3,2,1"_s, u"7,6,5,4,3,2,1"_s, QString(), u"2,1"_s}));
    EXPECT_EQ(openProject().ProjectName, u"hand"_s);
    EXPECT_EQ(ShowForm->size(), QSize(64, 256)); // the last screen's size
    // The last program's images, the front area on top; its last area is selected.
    EXPECT_EQ(imageOrder(), (QStringList{u"Scr3j1t1"_s, u"Scr3j1t2"_s}));
    EXPECT_EQ(TreeVForm->findAreaImage(u"Scr3j1t2"_s)->geometry(), QRect(32, 8, 32, 24));
    EXPECT_EQ(TreeVForm->TreeView1->currentItem()->text(0), u"右"_s);
    // The property window made no frame of a kind the shown program lacks.
    for (const QString &frame : {u"FramePlate1"_s, u"FrameCountdown1"_s, u"FrameTemperature1"_s, u"FrameHum1"_s,
                                 u"FrameCartoon1"_s, u"FrameNoise1"_s, u"FrameLunarCalendar1"_s})
        EXPECT_EQ(ProForm->findChild<QWidget *>(frame), nullptr) << frame.toStdString();

    // Another program of another screen: the screen window takes its size, the images swap.
    QTreeWidgetItem *program = TreeVForm->TreeView1->topLevelItem(0)->child(0);
    TreeVForm->selectNode(program);
    EXPECT_EQ(ShowForm->size(), QSize(128, 32));
    EXPECT_EQ(imageOrder(), (QStringList{u"Scr1j1t1"_s, u"Scr1j1t2"_s, u"Scr1j1t3"_s, u"Scr1j1t4"_s}));
    EXPECT_EQ(TreeVForm->findAreaImage(u"Scr1j1t2"_s)->geometry(), QRect(64, 0, 64, 16));
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), program);

    // A program whose "Dnum" 8 names an eighth area without a section: the seven it holds, and
    // an area without its rectangle keys is a 32 x 32 image at (0, 0).
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0)->child(1));
    EXPECT_EQ(imageOrder().size(), 7);
    EXPECT_EQ(TreeVForm->findAreaImage(u"Scr1j2t8"_s), nullptr);
    EXPECT_EQ(TreeVForm->findAreaImage(u"Scr1j2t7"_s)->geometry(), QRect(0, 0, 32, 32));

    // A screen node shows no images.
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(1));
    EXPECT_TRUE(imageOrder().isEmpty());
    EXPECT_EQ(ShowForm->size(), QSize(512, 256));
}

namespace {

// What a user can see after a load: the tree (names, kinds, pictures, opened nodes, the
// selection), the area images and the screen window's size, and every control of the property
// window with its value, whether it is shown and whether it is enabled.
size_t pictureHash(QWidget *image)
{
    const QImage picture = image->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return qHashBits(picture.constBits(), size_t(picture.sizeInBytes()));
}

QStringList loadedState()
{
    QStringList state;
    const auto iconIndex = [](const QIcon &icon) {
        for (int i = 0; i < TreeVForm->ImageTV.size(); ++i)
            if (TreeVForm->ImageTV[i].cacheKey() == icon.cacheKey())
                return i;
        return -1;
    };
    const std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *node, int level) {
        state.append(QString(level * 2, u' ') + node->text(0) + u" type "_s + node->data(0, Qt::UserRole).toString() +
                     u" icon "_s + QString::number(iconIndex(node->icon(0))) + u" open "_s +
                     QString::number(node->isExpanded()) +
                     (node == TreeVForm->TreeView1->currentItem() ? u" current"_s : QString()));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), level + 1);
    };
    for (int i = 0; i < TreeVForm->TreeView1->topLevelItemCount(); ++i)
        walk(TreeVForm->TreeView1->topLevelItem(i), 0);
    for (QObject *child : ShowForm->children())
        if (auto *image = qobject_cast<AreaImage *>(child)) {
            const QRect r = image->geometry();
            state.append(image->objectName() + u" at %1,%2 %3x%4 picture %5"_s.arg(r.x())
                                                   .arg(r.y())
                                                   .arg(r.width())
                                                   .arg(r.height())
                                                   .arg(pictureHash(image)));
        }
    state.append(u"screen window %1x%2"_s.arg(ShowForm->width()).arg(ShowForm->height()));
    state.append(openProject().ListBoxScr);
    for (QWidget *w : ProForm->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s))
            continue;
        QString line = w->objectName() + u" shown "_s + QString::number(w->isVisibleTo(ProForm)) + u" enabled "_s +
                       QString::number(w->isEnabled());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            line += u" text "_s + e->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            line += u" checked "_s + QString::number(b->isChecked()) + u" "_s + b->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            line += u" index "_s + QString::number(c->currentIndex()) + u" "_s + c->currentText();
        else if (qobject_cast<QDateTimeEdit *>(w))
            ; // a program without its times shows the moment of the load, which moves on
        else if (auto *l = qobject_cast<QLabel *>(w))
            line += u" label "_s + l->text();
        else if (auto *t = qobject_cast<QTreeWidget *>(w)) {
            line += u" rows"_s;
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                line += u" "_s + t->topLevelItem(i)->text(0);
            if (t->currentItem())
                line += u" current "_s + t->currentItem()->text(0);
        }
        state.append(line);
    }
    return state;
}

// The tree filled one node at a time, each screen and program selected as it is added and the
// shown program's areas as their images are made: the way a load once went, node by node.
void loadNodeByNode(const QString &path)
{
    openProject().ProjectIni = std::make_unique<IniFile>(path);
    const ProjectTree tree = ProjectTree::read(*openProject().ProjectIni);
    openProject().ListBoxScr.clear();
    const int n = int(tree.screens.size());
    for (int s = 1; s <= n; ++s) {
        const ProjectTree::Screen &screen = tree.screens[s - 1];
        QTreeWidgetItem *screenNode = TreeVForm->addScreenNode(screen.name);
        TreeVForm->selectNode(screenNode);
        ShowForm->resize(screen.width, screen.height);
        const int m = int(screen.programs.size());
        for (int p = 1; p <= m; ++p) {
            const ProjectTree::Program &program = screen.programs[p - 1];
            QTreeWidgetItem *programNode = TreeVForm->addProgramNode(screenNode, program.name);
            TreeVForm->selectNode(programNode);
            const int d = int(program.areas.size());
            for (int a = 1; a <= d; ++a) {
                QTreeWidgetItem *areaNode =
                    TreeVForm->addAreaNode(programNode, program.areas[a - 1].name, program.areas[a - 1].type);
                if (s == n && p == m) {
                    TreeVForm->CreateAreaImage(s, p, a);
                    TreeVForm->selectNode(areaNode);
                    for (const QString &label : ProjectTree::pageLabels(*openProject().ProjectIni, s, p, a)) {
                        QTreeWidget *pageList = ProForm->FrameText1->pageList();
                        pageList->addTopLevelItem(new QTreeWidgetItem(QStringList{label}));
                        pageList->setCurrentItem(pageList->topLevelItem(0));
                    }
                }
            }
            openProject().ListBoxScr.append(LayerList::loadedLine(d));
        }
    }
}

} // namespace

// Loading adds each screen's branch in one step; the windows end exactly as when the tree was
// filled node by node, with every selection on the way: from a fresh start, where no property
// frame is made yet, and with every frame made beforehand.
TEST_F(ProjectWindows, LoadingLeavesTheWindowsAsFillingTheTreeNodeByNodeDoes)
{
    const QString file = dir.write(u"hand/Project.ini"_s, handWrittenProject());
    for (const bool framesMade : {false, true}) {
        SCOPED_TRACE(framesMade ? "every frame made first" : "fresh start");
        TearDown();
        SetUp();
        if (framesMade)
            useEveryPropertyFrame();
        // Every command that loads marks the project as not loaded until the load is done.
        openProject().ProjectLoaded = false;
        MainForm->LoadProject(file);
        const QStringList loaded = loadedState();

        TearDown();
        SetUp();
        if (framesMade)
            useEveryPropertyFrame();
        openProject().ProjectLoaded = false;
        loadNodeByNode(file);
        const QStringList nodeByNode = loadedState();
        ASSERT_EQ(loaded.size(), nodeByNode.size());
        for (int i = 0; i < loaded.size(); ++i)
            EXPECT_EQ(loaded[i], nodeByNode[i]);
        EXPECT_GT(loaded.size(), 100);
    }
}

// A fresh start whose project ends with a text area: the area comes up selected with its pages
// listed and its first page's effects shown, and a page added then is the next page, with the
// pages before it kept as they were.
TEST_F(ProjectWindows, AFreshStartShowsTheLastTextAreasPagesAndAddsAfterThem)
{
    const QString file = dir.write(u"text/Project.ini"_s, Gbk::encode(uR"([scrnum]
scrnum=1
[Scr1]
name=屏幕1
ScrWidth=128
ScrHeigth=32
actnum=1
[Scr1j1]
name=节目1
Dnum=1
[Scr1j1t1]
name=图文1
type=2
left=0
top=0
with=128
heigth=32
Nnum=2
[Scr1j1t1n1]
type=2
dir=文0.rtf
ScrWay=3
BolContinu=0
CycleNum=1
CycleSpeed=4
SleepTime=7
[Scr1j1t1n2]
type=2
dir=文1.rtf
ScrWay=5
BolContinu=1
CycleNum=0
CycleSpeed=2
SleepTime=2
)"_s.replace(u'\n', u"\r\n"_s)));
    const QByteArray page = "{\\rtf1\\ansi first page\\par }";
    dir.write(u"text/File/文0.rtf"_s, page);
    dir.write(u"text/File/文1.rtf"_s, page);
    ASSERT_TRUE(ProForm->frames().isEmpty());
    openProject().ProjectLoaded = false;
    MainForm->LoadProject(file);
    openProject().ProjectLoaded = true;

    TFrameText *frame = ProForm->FrameText1.existing();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisibleTo(ProForm));
    const auto rows = [frame] {
        QStringList labels;
        for (int i = 0; i < frame->pageList()->topLevelItemCount(); ++i)
            labels.append(frame->pageList()->topLevelItem(i)->text(0));
        return labels;
    };
    EXPECT_EQ(rows(), (QStringList{u"文本1"_s, u"文本2"_s}));
    EXPECT_EQ(frame->selectedPage(), 1);
    EXPECT_EQ(frame->findChild<QComboBox *>(u"CombScrWay"_s)->currentIndex(), 3);
    EXPECT_EQ(frame->findChild<QLineEdit *>(u"EdtSleepTime"_s)->text(), u"7"_s);

    const IniFile ini(file);
    const QStringList first = ini.readSectionValues(u"Scr1j1t1n1"_s);
    const QStringList second = ini.readSectionValues(u"Scr1j1t1n2"_s);
    frame->findChild<QAbstractButton *>(u"ToolButText"_s)->click();
    EXPECT_EQ(rows(), (QStringList{u"文本1"_s, u"文本2"_s, u"文本3"_s}));
    const IniFile after(file);
    EXPECT_EQ(after.readInteger(u"Scr1j1t1"_s, u"Nnum"_s, 0), 3);
    EXPECT_EQ(after.readSectionValues(u"Scr1j1t1n1"_s), first);
    EXPECT_EQ(after.readSectionValues(u"Scr1j1t1n2"_s), second);
    EXPECT_EQ(after.readString(u"Scr1j1t1n3"_s, u"type"_s, {}), u"2"_s);
    const QString added = after.readString(u"Scr1j1t1n3"_s, u"dir"_s, {});
    EXPECT_FALSE(added.isEmpty());
    EXPECT_NE(added, u"文0.rtf"_s);
    EXPECT_NE(added, u"文1.rtf"_s);
    EXPECT_EQ(readBytes(dir.file(u"text/File/文0.rtf"_s)), page);
    EXPECT_EQ(readBytes(dir.file(u"text/File/文1.rtf"_s)), page);
}

// Sizes from a damaged file are held within 8 .. 4096 pixels wherever they size the screen window
// or an area's picture, however the window comes to that size; positions and sizes at the integer
// limits make the area images at open without an overflow, and counts far beyond the records
// show only what the file holds.
TEST_F(ProjectWindows, DamagedSizesStayWithinWhatAScreenCanBe)
{
    const QString file = dir.write(
        u"bad/Project.ini"_s, "[scrnum]\r\nscrnum=2147483647\r\n"
                              "[Scr1]\r\nScrWidth=30000\r\nScrHeigth=-3\r\nactnum=1\r\n"
                              "[Scr1j1]\r\nDnum=1\r\n[Scr1j1t1]\r\ntype=11\r\nwith=99999\r\nheigth=2147483647\r\n"
                              "[Scr2]\r\nScrWidth=2147483647\r\nScrHeigth=5000\r\nactnum=999999999\r\n"
                              "[Scr2j1]\r\nDnum=-7\r\n[Scr2j1t1]\r\ntype=5\r\nleft=-2147483648\r\ntop=2147483647\r\n"
                              "with=100000\r\nheigth=999999\r\n");
    MainForm->LoadProject(file);
    openProject().ProjectLoaded = true;
    EXPECT_EQ(treeLines(), (QStringList{u"0"_s, u"  0"_s, u"    0"_s, u"0"_s, u"  0"_s, u"    0"_s}));
    const AreaImage *last = TreeVForm->findAreaImage(u"Scr2j1t1"_s);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->geometry(), QRect(-4096, 4096, 4096, 4096));
    EXPECT_EQ(ShowForm->size(), QSize(4096, 4096)); // the last screen's
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0)->child(0));
    EXPECT_EQ(ShowForm->size(), QSize(4096, 8));
    const AreaImage *image = TreeVForm->findAreaImage(u"Scr1j1t1"_s);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(4096, 4096));
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(1));
    EXPECT_EQ(ShowForm->size(), QSize(4096, 4096));
    TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0));
    EXPECT_EQ(ShowForm->size(), QSize(4096, 8));
}

// Open starts in the open project's folder and refuses, naming the file, the program's own
// settings files and an INI file that holds no project: the next edit would write project
// sections into it. The open project, its tree, the path file and the refused file stay as they are.
TEST_F(ProjectWindows, OpenRefusesSettingsFilesAndFilesThatAreNoProject)
{
    ASSERT_TRUE(MainForm->FirstShowProject());
    const QString project = openProject().ProjectIni->fileName();
    const QStringList tree = treeLines();
    const QString settings = u"“%1”是本程序的设置文件，不是工程文件！"_s;
    const QString noProject = u"“%1”不是工程文件！"_s;
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {dir.write(u"prog/Scan.ini"_s, "[Scan]\r\nScanNum=3\r\n[Scan1]\r\nname=P10\r\n"), settings},
        {writable(u"path.ini"_s), settings},
        {dir.write(u"prog/Language/English.ini"_s, "[Setting]\r\nscrnum=1\r\n"), settings},
        {dir.write(u"prog/Configuration Files/Config.ini"_s, "[scrnum]\r\nscrnum=1\r\n"), settings},
        {dir.write(u"other/List.ini"_s, "[Names]\r\nfirst=1\r\n"), noProject},
        {dir.write(u"other/Scr.ini"_s, "[Scr1]\r\nname=A\r\nactnum=1\r\n"), noProject},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray bytes = readBytes(c.path);
        ScriptedPrompts prompts;
        prompts.expectFile(c.path).expect(c.message.arg(QDir::toNativeSeparators(c.path)));
        MainForm->NOpenFileClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(prompts.seen().first().text, QFileInfo(project).absolutePath());
        EXPECT_EQ(openProject().ProjectIni->fileName(), project);
        EXPECT_EQ(treeLines(), tree);
        EXPECT_TRUE(openProject().ProjectLoaded);
        EXPECT_EQ(IniFile(writable(u"path.ini"_s)).readString(u"Path"_s, u"path"_s, {}), project);
        EXPECT_EQ(readBytes(c.path), bytes);
    }

    // A file without any section is an empty project; a project file with its counter opens.
    const QString empty = dir.write(u"empty/Project.ini"_s, {});
    ScriptedPrompts prompts;
    prompts.expectFile(empty);
    MainForm->NOpenFileClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(openProject().ProjectIni->fileName(), empty);
    EXPECT_TRUE(treeLines().isEmpty());
    const QString hand = dir.write(u"hand/Project.ini"_s, handWrittenProject());
    prompts.expectFile(hand);
    MainForm->NOpenFileClick();
    EXPECT_EQ(prompts.seen().last().text, QFileInfo(empty).absolutePath());
    EXPECT_EQ(treeLines().first(), u"门口大屏"_s);
}

TEST_F(ProjectWindows, OpenNewAndSaveAs)
{
    ASSERT_TRUE(MainForm->FirstShowProject());
    IniFile *before = openProject().ProjectIni.get();
    const QStringList tree = treeLines();

    ScriptedPrompts prompts;
    // Open of a file that does not exist leaves the open project and its tree as they were.
    prompts.expectFile(dir.file(u"nowhere/Project.ini"_s)).expect(u"文件不存在！"_s);
    MainForm->NOpenFileClick();
    EXPECT_EQ(openProject().ProjectIni.get(), before);
    EXPECT_EQ(treeLines(), tree);
    EXPECT_TRUE(openProject().ProjectLoaded);

    // Open of a real file.
    const QString hand = dir.write(u"hand/Project.ini"_s, handWrittenProject());
    prompts.expectFile(hand);
    MainForm->NOpenFileClick();
    EXPECT_EQ(treeLines().first(), u"门口大屏"_s);
    EXPECT_EQ(IniFile(writable(u"path.ini"_s)).readString(u"Path"_s, u"path"_s, {}), QDir::toNativeSeparators(hand));
    EXPECT_EQ(MainForm->statusText(0), u"工程：hand"_s);

    // New onto a folder that exists changes nothing and says so.
    const QByteArray handBytes = readBytes(hand);
    prompts.expectFile(dir.file(u"hand"_s)).expect(u"文件夹已存在！"_s);
    MainForm->NNewFileClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(treeLines().first(), u"门口大屏"_s);
    EXPECT_EQ(readBytes(hand), handBytes);
    EXPECT_EQ(MainForm->statusText(0), u"工程：hand"_s);
    // A file of that name cannot become the folder: the folder error, nothing else changes.
    const QString plainFile = dir.write(u"plain"_s, "x");
    prompts.expectFile(plainFile).expect(u"Cannot   create "_s);
    MainForm->NNewFileClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(treeLines().first(), u"门口大屏"_s);
    EXPECT_EQ(readBytes(plainFile), QByteArray("x"));

    // New: a fresh folder with the screen settings' first screen, its program selected... and
    // then its screen, as the settings' list selects it.
    prompts.expectFile(dir.file(u"new/展厅"_s));
    MainForm->NNewFileClick();
    EXPECT_EQ(treeLines(), (QStringList{u"屏幕1"_s, u"  节目1"_s}));
    EXPECT_EQ(openProject().ListBoxScr, QStringList{QString()});
    EXPECT_EQ(MainForm->statusText(0), u"工程：展厅"_s);
    const IniFile created(dir.file(u"new/展厅/Project.ini"_s));
    EXPECT_EQ(created.readString(u"Scr1"_s, u"IP"_s, {}), u"192.168.1.100"_s);
    EXPECT_EQ(created.readString(u"Scr1"_s, u"Port"_s, {}), u"5050"_s);
    EXPECT_EQ(created.readInteger(u"Scr1"_s, u"Baud"_s, -1), 4);
    EXPECT_EQ(created.readString(u"Scr1j1"_s, u"lspath"_s, {}), u"liushui\\zsj"_s);
    EXPECT_EQ(created.readInteger(u"Scr1j1"_s, u"lswidth"_s, 0), 8);
    EXPECT_EQ(created.readInteger(u"Scr1j1"_s, u"lsheigth"_s, 0), 4);
    EXPECT_EQ(TreeVForm->TreeView1->currentItem(), TreeVForm->TreeView1->topLevelItem(0));

    // Save As onto an existing folder puts the copy inside it; the open project stays.
    QDir().mkpath(dir.file(u"backup"_s));
    prompts.expectFile(dir.file(u"backup"_s));
    MainForm->N1Click();
    EXPECT_EQ(readBytes(dir.file(u"backup/展厅/Project.ini"_s)), readBytes(dir.file(u"new/展厅/Project.ini"_s)));
    EXPECT_EQ(openProject().ProjectIni->fileName(), QDir::toNativeSeparators(dir.file(u"new/展厅/Project.ini"_s)));

    // Save As into the project itself fails and says so.
    prompts.expectFile(dir.file(u"new/展厅/File"_s)).expect(u"另存为失败！"_s);
    MainForm->N1Click();
    EXPECT_TRUE(prompts.allAnswered());
}

// The first program of a new project (文件›新建) and of a screen added with the screen settings'
// 添加 starts on the pattern 正三角 ("play" 12) and stores that pattern's picture and its size, as
// the program frame stores them when the user picks it, whatever border the screen window showed.
TEST_F(ProjectWindows, ANewProgramStoresThePatternItStartsOn)
{
    MainForm->ApplyLanguage(); // the border list's patterns, as at the program's start
    SerialPortMap::setPortList(QList<int>{});
    const auto restorePorts = qScopeGuard([] { SerialPortMap::setPortList(std::nullopt); });
    struct Way {
        const char *name;
        std::function<QString()> add; // adds; returns the new program's section
    };
    const Way ways[] = {
        {"new project",
         [this] {
             ScriptedPrompts prompts;
             prompts.expectFile(dir.file(u"new/展厅"_s));
             MainForm->NNewFileClick();
             EXPECT_TRUE(prompts.allAnswered());
             return u"Scr1j1"_s;
         }},
        {"screen added in the settings",
         [] {
             ScrSettingForm->show();
             ScrSettingForm->findChild<QAbstractButton *>(u"ButAddScr"_s)->click();
             ScrSettingForm->hide();
             return u"Scr2j1"_s;
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        const QString shown =
            dir.write(u"shown/Project.ini"_s, "[scrnum]\r\nscrnum=1\r\n[Scr1]\r\nname=A\r\nactnum=1\r\n[Scr1j1]\r\n"
                                              "name=P\r\ndisplay=1\r\nplay=3\r\nspeed=4\r\nlswidth=16\r\nlsheigth=1\r\n"
                                              "fangxiang=1\r\nlspath=liushui\\h1l8\r\n");
        MainForm->LoadProject(shown);
        TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0)->child(0));
        ASSERT_EQ(ShowForm->BorderImagePath, u"liushui\\h1l8"_s);
        const QString act = way.add();
        const IniFile project(openProject().ProjectIni->fileName());
        EXPECT_EQ(project.readSectionValues(act),
                  (QStringList{u"name=节目1"_s, u"display=1"_s, u"play=12"_s, u"speed=4"_s, u"lswidth=8"_s,
                               u"lsheigth=4"_s, u"fangxiang=1"_s, u"lspath=liushui\\zsj"_s}));
    }
}

// While a send runs the tree window is disabled: its nodes stay legible on the silver background
// (a contrast of at least 4.5 : 1 between the text's darkest pixel and the background).
TEST_F(ProjectWindows, ADisabledTreeKeepsItsTextLegible)
{
    ASSERT_TRUE(MainForm->FirstShowProject());
    QTreeWidget *tree = TreeVForm->TreeView1;
    TreeVForm->resize(182, 200);
    QTreeWidgetItem *node = tree->topLevelItem(0)->child(0);
    tree->setCurrentItem(nullptr); // no selection colours
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    for (const bool enabled : {true, false}) {
        TreeVForm->setEnabled(enabled);
        const QImage shot = tree->viewport()->grab().toImage();
        const QRect rect = tree->visualItemRect(node);
        ASSERT_FALSE(rect.isEmpty());
        const QRgb background = shot.pixel(rect.right() - 1, rect.center().y());
        double darkest = 1.0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left() + 24; x < rect.right(); ++x) // right of the node's picture
                darkest = std::min(darkest, luminance(shot.pixel(x, y)));
        EXPECT_EQ(QColor(background), QColor(0xc0, 0xc0, 0xc0)) << enabled;
        EXPECT_GE((luminance(background) + 0.05) / (darkest + 0.05), 4.5) << enabled;
    }
    TreeVForm->setEnabled(true);
}
