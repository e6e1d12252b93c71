// Preview end to end on the manual preview clock: F5 starts, the screen plays the rendered
// frames with their effects, F5 again stops and joins every player.

#include "screenfixture.h"

#include "../areas/clock/clipmaker.h"

#include "areas/text/effectengine.h"
#include "areas/text/renderedframes.h"
#include "areas/text/textpagerenderer.h"
#include "areas/text/titlerenderer.h"
#include "platform/linktiming.h"
#include "platform/previewclock.h"
#include "screen/previewcontrol.h"
#include "scriptedprompts.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <dlfcn.h>
#include <mutex>

namespace {

// The files the process has synced to the disk, by path.
std::mutex syncedLock;
QStringList syncedFiles;

int recordSync(int fd, const char *call)
{
    using Sync = int (*)(int);
    const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, call));
    {
        const std::lock_guard lock(syncedLock);
        syncedFiles.append(QFile::symLinkTarget(u"/proc/self/fd/"_s + QString::number(fd)));
    }
    return real ? real(fd) : 0;
}

QStringList syncedIn(const QString &folder)
{
    const std::lock_guard lock(syncedLock);
    QStringList out;
    for (const QString &path : syncedFiles)
        if (path.startsWith(folder + u'/'))
            out.append(path);
    return out;
}

} // namespace

extern "C" int fdatasync(int fd)
{
    return recordSync(fd, "fdatasync");
}

extern "C" int fsync(int fd)
{
    return recordSync(fd, "fsync");
}

namespace {

class Preview : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        PreviewClock::setInstance(&clock);
        LinkTiming::instance().setScale(0.001);
    }
    void TearDown() override
    {
        ScreenFixture::TearDown(); // closing joins every player
        PreviewClock::setInstance(nullptr);
        LinkTiming::instance().setScale(1.0);
    }
    // The screen at virtual time t.
    void at(qint64 t)
    {
        clock.advance(t - clock.now());
        QApplication::processEvents();
    }
    static bool menuEnabled(const QString &name)
    {
        return MainForm->findChild<QMenu *>(name)->menuAction()->isEnabled();
    }
    static bool actionEnabled(const QString &name) { return MainForm->findChild<QAction *>(name)->isEnabled(); }
    QImage frameFile(const QString &name) const
    {
        return QImage(QDir(PreviewControl::folder()).filePath(name)).convertToFormat(EffectEngine::Format);
    }

    PreviewClock clock{PreviewClock::Mode::Manual};
};

QByteArray filesOf(const QString &folder)
{
    QByteArray all;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        all += name.toUtf8() + ':' + readBytes(dir.filePath(name)) + '\n';
    return all;
}

} // namespace

TEST_F(Preview, F5PlaysTheProgramAndF5AgainStopsIt)
{
    openProject(true);
    TreeVForm->show();
    ProForm->show();
    QList<QAction *> onBefore;
    for (QAction *action : MainForm->findChildren<QAction *>())
        if (action->isEnabled())
            onBefore.append(action);
    MainForm->ToolBPreviewClick();

    // Started: progress full and closed, editing locked, two players, the clock timer on.
    EXPECT_TRUE(PreviewControl::running());
    EXPECT_FALSE(ReadyPreviewForm->isVisible());
    EXPECT_EQ(ReadyPreviewForm->ProgressBar1->maximum(), 20 + 3 * 10);
    EXPECT_EQ(ReadyPreviewForm->ProgressBar1->value(), 50);
    EXPECT_TRUE(TreeVForm->isHidden());
    EXPECT_TRUE(ProForm->isHidden());
    for (const QString &menu : {u"MenFile"_s, u"MenEdit"_s, u"MenView"_s, u"MenSend"_s, u"MenControl"_s,
                                u"MenSetting"_s, u"MenLanguage"_s, u"MenHelp"_s, u"MenManage"_s})
        EXPECT_FALSE(menuEnabled(menu)) << menu.toStdString();
    for (const QString &action : {u"ToolButton4"_s, u"ToolButton1"_s, u"ToolBAddAct"_s, u"ToolBAddText"_s,
                                  u"ToolBSendScrData"_s})
        EXPECT_FALSE(actionEnabled(action)) << action.toStdString();
    // The preview command and the USB-disk export stay available.
    EXPECT_TRUE(actionEnabled(u"ToolBPreview"_s));
    EXPECT_TRUE(actionEnabled(u"ToolButton2"_s));
    QList<QAction *> turnedOff;
    for (QAction *action : onBefore)
        if (!action->isEnabled())
            turnedOff.append(action);
    EXPECT_EQ(MainForm->findChild<QAction *>(u"ToolBPreview"_s)->text(), u"停止"_s);
    EXPECT_EQ(ShowForm->background(), QColor(Qt::black));
    EXPECT_FALSE(ShowForm->isEnabled());
    EXPECT_EQ(PreviewControl::players().TextCount, 1);
    EXPECT_EQ(PreviewControl::players().TitleCount, 1);
    EXPECT_TRUE(MainForm->Timer1->isActive());
    EXPECT_EQ(MainForm->Timer1->interval(), LinkTiming::instance().scaled(1000));
    EXPECT_FALSE(ShowForm->Image1->isHidden()); // the running border stays

    // The preview folder holds what the renderers write for these areas.
    const QString other = dir.file(u"other"_s);
    QDir().mkpath(other);
    const RenderContext ctx{ini(), dir.file(u"p"_s), nullptr};
    ASSERT_TRUE(RenderTextAreaPages(ctx, other + u'/', u"Scr1j1t1"_s));
    ASSERT_TRUE(RenderTitleArea(ctx, other + u'/', u"Scr1j1t2"_s));
    EXPECT_EQ(filesOf(PreviewControl::folder()), filesOf(other));

    // The screen at chosen times: page 1 at once for a second, then page 2 covered in from the
    // left; the title's screens 20 ms each.
    const QImage p1 = frameFile(u"Scr1j1t1n1b1.bmp"_s);
    const QImage p2 = frameFile(u"Scr1j1t1n2b1.bmp"_s);
    const int titleFrames = RenderedFrames::countStripFrames(PreviewControl::folder() + u'/', u"Scr1j1t2"_s);
    ASSERT_FALSE(p1.isNull());
    ASSERT_FALSE(p2.isNull());
    ASSERT_GE(titleFrames, 2);
    // Page 1 shows each of its screens for a second; page 2 then covers the last one.
    const int page1 = RenderedFrames::countPageFrames(PreviewControl::folder() + u'/', u"Scr1j1t1"_s, 1);
    ASSERT_GE(page1, 1);
    const QImage last1 = frameFile(u"Scr1j1t1n1b"_s + QString::number(page1) + u".bmp"_s);
    at(0);
    EXPECT_EQ(image(1)->picture().convertToFormat(EffectEngine::Format), p1);
    EXPECT_EQ(image(2)->picture().convertToFormat(EffectEngine::Format), frameFile(u"Scr1j1t2b1.bmp"_s));
    at(20 + 5);
    EXPECT_EQ(image(2)->picture().convertToFormat(EffectEngine::Format), frameFile(u"Scr1j1t2b2.bmp"_s));
    for (int step : {0, 7, 30}) {
        at(1000 * page1 + 10 * step + 5);
        EXPECT_EQ(image(1)->picture().convertToFormat(EffectEngine::Format),
                  EffectEngine::runTo(6, last1, p2, last1, step))
            << step;
    }

    // F5 again: every player joined and freed, the interface back.
    MainForm->ToolBPreviewClick();
    EXPECT_FALSE(PreviewControl::running());
    EXPECT_EQ(PreviewControl::players().TextCount, 0);
    EXPECT_EQ(PreviewControl::players().TitleCount, 0);
    for (QThread *slot : PreviewControl::players().Text)
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(ShowForm->background(), QColor(0, 0, 128));
    EXPECT_TRUE(ShowForm->isEnabled());
    EXPECT_FALSE(MainForm->Timer1->isActive());
    // Every command the preview turned off is on again, 发送 among them.
    EXPECT_TRUE(turnedOff.contains(MainForm->findChild<QAction *>(u"ToolBSendScrData"_s)));
    for (QAction *action : turnedOff)
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_EQ(MainForm->findChild<QAction *>(u"ToolBPreview"_s)->text(), u"预览"_s);
    EXPECT_TRUE(ProForm->isVisible());
    EXPECT_TRUE(TreeVForm->isVisible());

    // A window the user closed (its View item unticked) stays closed after a preview; the one
    // still ticked comes back.
    const struct {
        QWidget *closed, *other;
        const char16_t *item;
    } views[] = {{ProForm, TreeVForm, u"NProForm"}, {TreeVForm, ProForm, u"NActForm"}};
    for (const auto &v : views) {
        QAction *item = MainForm->findChild<QAction *>(QString::fromUtf16(v.item));
        SCOPED_TRACE(item->objectName().toStdString());
        v.closed->close();
        ASSERT_FALSE(item->isChecked());
        MainForm->ToolBPreviewClick();
        ASSERT_TRUE(PreviewControl::running());
        MainForm->ToolBPreviewClick();
        EXPECT_FALSE(v.closed->isVisible());
        EXPECT_TRUE(v.other->isVisible());
        item->trigger(); // ticked again: the window shows
        EXPECT_TRUE(v.closed->isVisible());
    }
}

// An animation, a text and a time area play together: the clip's frames in turn at its interval,
// the text's page, the time at every tick of the clock timer. The frame files, made again at
// every preview, are written without a sync each, so a long clip does not hold the preview up.
TEST_F(Preview, AnimationTextAndTimeAreasPlayTogether)
{
    openProject();
    const QString clip = dir.file(u"p/clip.gif"_s);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    ASSERT_TRUE(makeGif(clip, {solidFrame(30, 14, colours[0]), solidFrame(30, 14, colours[1]),
                               solidFrame(30, 14, colours[2])}));
    for (const auto &[key, value] : {std::pair{u"type"_s, u"11"_s}, {u"dir"_s, clip}, {u"DelayTime"_s, u"100"_s},
                                     {u"CycleSpeed"_s, u"0"_s}, {u"ScrWay"_s, u"1"_s}, {u"CycleNum"_s, u"0"_s}})
        ini().writeString(u"Scr1j1t2"_s, key, value);
    MainForm->LoadProject(projectFile);
    ::openProject().ProjectLoaded = true;
    TreeVForm->selectNode(program());
    image(3)->picture().fill(Qt::black);

    MainForm->ToolBPreviewClick();
    ASSERT_TRUE(PreviewControl::running());
    EXPECT_EQ(PreviewControl::players().TextCount, 1);
    EXPECT_EQ(PreviewControl::players().TitleCount, 1);
    EXPECT_EQ(RenderedFrames::countStripFrames(PreviewControl::folder() + u'/', u"Scr1j1t2"_s), 3);
    EXPECT_EQ(syncedIn(PreviewControl::folder()).join(u'\n').toStdString(), "");

    // Each frame of the clip for 20 ms, over the whole area; the text's first page at once.
    const auto middle = [](int a) { return image(a)->picture().pixel(image(a)->width() / 2, image(a)->height() / 2); };
    for (int k = 0; k < 6; ++k) {
        at(20 * k + 5);
        EXPECT_EQ(middle(2), colours[k % 3]) << k;
    }
    EXPECT_EQ(image(1)->picture().convertToFormat(EffectEngine::Format), frameFile(u"Scr1j1t1n1b1.bmp"_s));

    // The clock timer's tick draws the time area.
    QEventLoop tick;
    QObject::connect(MainForm->Timer1, &QTimer::timeout, &tick, &QEventLoop::quit, Qt::QueuedConnection);
    tick.exec();
    QImage black(image(3)->picture().size(), image(3)->picture().format());
    black.fill(Qt::black);
    EXPECT_NE(image(3)->picture(), black);
}

TEST_F(Preview, StopsWithoutWaitingForLongHoldsAndOnClose)
{
    openProject(true);
    ini().writeInteger(u"Scr1j1t1n1"_s, u"SleepTime"_s, 100); // a 100 s hold
    MainForm->ToolBPreviewClick();
    at(0);
    ASSERT_EQ(PreviewControl::players().TextCount, 1);
    MainForm->ToolBPreviewClick(); // no clock advance needed
    EXPECT_EQ(PreviewControl::players().TextCount, 0);

    // A second preview starts from an emptied folder; closing the main window joins its players.
    QFile stray(QDir(PreviewControl::folder()).filePath(u"stray.bmp"_s));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    MainForm->ToolBPreviewClick();
    EXPECT_FALSE(stray.exists());
    at(0);
    MainForm->FormCloseQuery();
    EXPECT_EQ(PreviewControl::players().TextCount + PreviewControl::players().TitleCount, 0);
    EXPECT_FALSE(MainForm->Timer1->isActive());
}

TEST_F(Preview, NewAndOpenStopARunningPreviewFirst)
{
    openProject(true);
    ScriptedPrompts prompts;
    for (void (TMainForm::*command)() : {&TMainForm::NNewFileClick, &TMainForm::NOpenFileClick}) {
        MainForm->ToolBPreviewClick();
        ASSERT_TRUE(PreviewControl::running());
        at(0);
        prompts.expect({}, PromptAnswer::Cancel); // the file dialog, cancelled
        (MainForm->*command)();
        EXPECT_FALSE(PreviewControl::running());
        EXPECT_EQ(PreviewControl::players().TextCount + PreviewControl::players().TitleCount, 0);
    }
}

// Esc on the progress window closes it without a close event: its timer stops all the same, a
// preparation that still comes after the stop starts no player, and New finds none running.
TEST_F(Preview, EscOnTheProgressWindowThenStopThenNew)
{
    openProject(true);
    LinkTiming::instance().setScale(1.0); // the preparation one second away: Esc comes first
    QTimer::singleShot(0, ReadyPreviewForm, [] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(ReadyPreviewForm, &esc);
    });
    MainForm->ToolBPreviewClick();
    EXPECT_FALSE(ReadyPreviewForm->isVisible());
    EXPECT_FALSE(ReadyPreviewForm->Timer1->isActive());
    EXPECT_TRUE(PreviewControl::running()); // started, nothing prepared
    EXPECT_EQ(PreviewControl::players().TextCount + PreviewControl::players().TitleCount, 0);

    MainForm->ToolBPreviewClick();
    ASSERT_FALSE(PreviewControl::running());
    ReadyPreviewForm->Timer1Timer(); // a late tick of the preparation
    EXPECT_EQ(PreviewControl::players().TextCount + PreviewControl::players().TitleCount, 0);

    ScriptedPrompts prompts;
    prompts.expect({}, PromptAnswer::Cancel); // the folder of the new project, cancelled
    MainForm->NNewFileClick();
    for (QThread *slot : PreviewControl::players().Text)
        EXPECT_EQ(slot, nullptr);
    for (QThread *slot : PreviewControl::players().Title)
        EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(MainForm->Timer1->isActive());
}

TEST_F(Preview, ScreenNodesRenderNothingAndBrokenLayoutsDoNotStart)
{
    openProject(true);
    TreeVForm->selectNode(screenNode());
    MainForm->ToolBPreviewClick();
    EXPECT_TRUE(PreviewControl::running());
    EXPECT_TRUE(QDir(PreviewControl::folder()).isEmpty());
    EXPECT_EQ(PreviewControl::players().TextCount + PreviewControl::players().TitleCount, 0);
    EXPECT_EQ(ReadyPreviewForm->ProgressBar1->value(), 20);
    MainForm->ToolBPreviewClick();
    EXPECT_FALSE(PreviewControl::running());

    // Two areas on each other: the layout check refuses the start.
    TreeVForm->selectNode(program());
    ini().writeInteger(u"Scr1j1t2"_s, u"left"_s, 10);
    ScriptedPrompts prompts;
    prompts.expect({});
    MainForm->ToolBPreviewClick();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_FALSE(PreviewControl::running());
    EXPECT_TRUE(ShowForm->isEnabled());

    // A stop is never refused, even when the layout broke during the preview.
    ini().writeInteger(u"Scr1j1t2"_s, u"left"_s, 64);
    MainForm->ToolBPreviewClick();
    ASSERT_TRUE(PreviewControl::running());
    ini().writeInteger(u"Scr1j1t2"_s, u"left"_s, 10);
    MainForm->ToolBPreviewClick();
    EXPECT_FALSE(PreviewControl::running());
    ini().writeInteger(u"Scr1j1t2"_s, u"left"_s, 64);

    // A link in the folder's place is removed as a link: what it points to stays.
    const QString elsewhere = dir.file(u"elsewhere"_s);
    dir.write(u"elsewhere/keep.bmp"_s, "x");
    QDir(PreviewControl::folder()).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere, PreviewControl::folder()));
    MainForm->ToolBPreviewClick();
    EXPECT_TRUE(QFileInfo::exists(elsewhere + u"/keep.bmp"_s));
    EXPECT_FALSE(QFileInfo(PreviewControl::folder()).isSymLink());
    MainForm->ToolBPreviewClick();

    // The folder cannot be made: the error, and no player starts.
    QDir(dir.file(u"scratch"_s)).removeRecursively();
    dir.write(u"scratch"_s, "a file where the scratch folder goes");
    ScriptedPrompts refused;
    refused.expect(u"Cannot   create "_s);
    // The progress window stays until the user closes it: the "user" closes it once the error came.
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&refused] {
        if (refused.allAnswered() && ReadyPreviewForm->isVisible())
            ReadyPreviewForm->close();
    });
    user.start();
    MainForm->ToolBPreviewClick();
    user.stop();
    EXPECT_TRUE(refused.allAnswered());
    EXPECT_EQ(PreviewControl::players().TextCount + PreviewControl::players().TitleCount, 0);
}
