/*
 * Runs a preview from start to stop: toggle locks the main window's commands and opens the
 * progress window, whose preparation renders the selected program's areas and starts a player
 * thread for those that need one. Players send frames to the area images through queued signals,
 * while clock areas are redrawn from the timer by clockTick. One running flag and one player table
 * are shared by all of this. stop clears the flag first, then joins the players, halts the timer
 * and gives the windows and commands back.
 */
#include "screen/previewcontrol.h"

#include "shell/languageinuse.h"
#include "model/openproject.h"
#include "areas/text/previewplayers.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/previewclock.h"
#include "platform/scratchfiles.h"
#include "screen/areaimage.h"
#include "screen/previewtable.h"
#include "screen/tproform.h"
#include "screen/treadypreviewform.h"
#include "screen/tshowform.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace PreviewControl {

namespace {

bool PreviewRunning = false;
// Null until setHost is called; prepare then renders nothing and just closes the progress window.
PreviewHost *Host = nullptr;
// Owns its threads through plain pointers. Slots fill from the front, so each count is also the
// next free index, and stopPlayers is the one place that frees them.
PreviewPlayers Players;

// Deleting, the quick start and adding a program: off while a preview runs.
void enableEditCommands(const PreviewCommands &commands, bool enabled)
{
    for (QAction *action : {commands.ToolButton4, commands.ToolButton1, commands.ToolBAddAct})
        if (action)
            action->setEnabled(enabled);
}

void enableMenus(const PreviewCommands &commands, bool enabled)
{
    for (QMenu *menu : commands.menus)
        if (menu)
            menu->menuAction()->setEnabled(enabled);
}

void enableToolBar(QToolBar *bar, bool enabled)
{
    if (bar)
        for (QAction *action : bar->actions())
            action->setEnabled(enabled);
}

void setPreviewCaption(const PreviewCommands &commands, const QString &key, const QString &builtin)
{
    if (commands.ToolBPreview)
        commands.ToolBPreview->setText(readLanguageText(languageInUse().LanguageIni.get(), key, builtin));
}

// Keeps a window on top without moving or hiding it (changing a window's flags hides it).
void keepOnTop(QWidget *window)
{
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    const bool shown = window->isVisible();
    const QPoint place = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->move(place);
    if (shown)
        window->show();
}

bool checked(const QAction *item)
{
    return item && item->isChecked();
}

// The program to preview: a screen node gives its program 1.
bool selectedProgram(int *s, int *p, int *level)
{
    QTreeWidgetItem *node = TreeVForm ? TreeVForm->TreeView1->currentItem() : nullptr;
    *level = TTreeVForm::levelOf(node);
    if (!node)
        return false;
    int a = 0;
    TTreeVForm::numbersOf(node, s, p, &a);
    if (*level == 0)
        *p = 1;
    return true;
}

// Removes the preview folder: a link in its place is removed as a link, never followed.
void removeFolder(const QString &path)
{
    const QFileInfo info(path);
    // The link test comes first because isDir is also true for a link to a folder, and
    // removeRecursively would then empty the folder it points to.
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

void connectPlayer(PreviewPlayer *player, AreaImage *image)
{
    // Queued to the window's thread; a frame for an image freed meanwhile is dropped, and one
    // for a player freed meanwhile finds nothing to take.
    QObject::connect(
        player, &PreviewPlayer::frameReady, image,
        [image, source = QPointer<PreviewPlayer>(player)] {
            if (source)
                image->setPicture(source->takeFrame());
        },
        Qt::QueuedConnection);
}

} // namespace

void setHost(PreviewHost *host)
{
    Host = host;
}

const PreviewPlayers &players()
{
    return Players;
}

bool running()
{
    return PreviewRunning;
}

QString folder()
{
    return QDir(AppDirs::current().scratch()).filePath(u"tarvik"_s);
}

void toggle(PreviewHost &main)
{
    if (PreviewRunning) {
        stop(main);
        return;
    }
    // With no node selected the layout check is skipped and the start goes on; prepare then finds
    // no program and merely fills the bar.
    int s = 0, p = 0, level = -1;
    // The layout check runs before a start only: a stop is never refused.
    if (selectedProgram(&s, &p, &level) && !main.CheckScreenLayout(s))
        return;

    if (ShowForm)
        ShowForm->setBackground(Qt::black);
    // Must be set before exec below, since prepare closes the window at once when the flag is
    // false.
    PreviewRunning = true;
    const PreviewCommands commands = main.commands();
    enableEditCommands(commands, false);
    setPreviewCaption(commands, u"MianForm_ToolBPreStop"_s, u"停止"_s);
    enableToolBar(commands.ToolBar2, false);
    enableToolBar(commands.ToolBar3, false);
    enableMenus(commands, false);
    if (ShowForm) {
        keepOnTop(ShowForm);
        ShowForm->setEnabled(false);
    }
    if (ReadyPreviewForm) {
        ReadyPreviewForm->ProgressBar1->setMaximum(20);
        ReadyPreviewForm->ProgressBar1->setValue(0);
        // Blocks in the window's own event loop until it closes, so the tree and the property
        // window are hidden only after the preparation has ended.
        ReadyPreviewForm->exec();
    }
    if (TreeVForm)
        TreeVForm->hide();
    if (ProForm)
        ProForm->hide();
}

void stop(PreviewHost &main)
{
    if (!PreviewRunning) {
        // Whatever players exist are joined all the same: none may outlive a stop.
        stopPlayers(main);
        return;
    }
    if (ShowForm)
        ShowForm->setBackground(QColor(0, 0, 128));
    // Cleared before the players are joined, so that a late prepare starts no new ones.
    PreviewRunning = false;
    const PreviewCommands commands = main.commands();
    setPreviewCaption(commands, u"MianForm_ToolBPreview"_s, u"预览"_s);
    stopPlayers(main);
    main.previewTimer().stop();
    for (QToolBar *bar : {commands.ToolBar2, commands.ToolBar3, commands.ToolBar4})
        enableToolBar(bar, true);
    if (checked(commands.NProForm) && ProForm) {
        keepOnTop(ProForm);
        ProForm->show();
    }
    if (checked(commands.NActForm) && TreeVForm) {
        keepOnTop(TreeVForm);
        TreeVForm->show();
    }
    if (ShowForm) {
        keepOnTop(ShowForm);
        ShowForm->setEnabled(true);
    }
    enableMenus(commands, true);
    enableEditCommands(commands, true);
}

void stopPlayers(PreviewHost &main)
{
    PreviewPlayers &table = Players;
    PreviewClock &clock = PreviewClock::instance();
    // Comes before the waits below, so that no join has to sit out a player's pause; restart
    // follows only when the last player is gone.
    clock.requestStop();
    const auto finish = [](QThread *&slot) {
        if (!slot)
            return;
        // Deleting a QThread that still runs aborts the program, hence the wait before the delete.
        // The slot is a reference into the table, so setting it to null lets a repeated call pass
        // over it.
        slot->requestInterruption();
        slot->wait();
        delete slot;
        slot = nullptr;
    };
    for (QThread *&slot : table.Text)
        finish(slot);
    for (QThread *&slot : table.Title)
        finish(slot);
    table.TitleCount = 0;
    table.TextCount = 0;
    clock.restart();
}

void prepare(TReadyPreviewForm &form)
{
    // A preparation that comes after the preview was stopped starts nothing.
    if (!PreviewRunning) {
        form.close();
        return;
    }
    form.step();
    PreviewHost *main = Host;
    const QString path = folder();
    removeFolder(path);
    form.step(2);
    // mkpath also succeeds when the folder is already there. A failure throws before any area is
    // rendered or any player started.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw CreateDirError(path);

    int s = 0, p = 0, level = -1;
    // A screen node has level 0 and renders nothing here, although selectedProgram gives it
    // program 1.
    if (main && openProject().ProjectIni && selectedProgram(&s, &p, &level) && level > 0) {
        IniFile &ini = *openProject().ProjectIni;
        const int count = areaCount(ini, s, p);
        stopPlayers(*main);
        // Each area takes two steps of 5, one in each loop below: three areas raise the maximum of
        // 20 set by toggle to 50.
        form.ProgressBar1->setMaximum(form.ProgressBar1->maximum() + count * 10);
        const QString prefix = path + u'/';
        const RenderContext ctx{ini, QFileInfo(ini.fileName()).absolutePath(), nullptr};
        // The frames are made again before every preview: written without a sync each, or a clip of
        // a few hundred frames holds the preview up while the disk is busy.
        const ScratchFiles scratch;
        // Rendering is a pass of its own, so every area's frames have been written before the
        // first player begins to read.
        for (int a = 1; a <= count; ++a) {
            const PreviewTable::Entry &entry =
                PreviewTable::entry(ini.readInteger(AreaSection(s, p, a), ProjectKeys::Type, 0));
            if (entry.render)
                entry.render(ctx, prefix, AreaSection(s, p, a));
            form.step(5);
        }
        PreviewPlayers &table = Players;
        for (int a = 1; a <= count; ++a) {
            const QString section = AreaSection(s, p, a);
            AreaImage *image = TreeVForm ? TreeVForm->findAreaImage(section) : nullptr;
            const int pages = pageCount(ini, section);
            const PreviewTable::Entry &entry = PreviewTable::entry(ini.readInteger(section, ProjectKeys::Type, 0));
            if (image) {
                QImage &picture = image->picture();
                if (!picture.isNull()) {
                    QPainter painter(&picture);
                    painter.setPen(QPen(Qt::black, 1));
                    painter.setBrush(Qt::NoBrush);
                    // A one pixel pen draws a rectangle one pixel wider and higher than its size,
                    // so the 1 taken off keeps the right and bottom lines inside: a picture 64
                    // wide gets lines in columns 0 and 63.
                    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
                }
                image->update();
            }
            // A player needs the image it plays into; the table holds ten of each kind.
            if (image && entry.player != PreviewTable::Player::None) {
                PreviewPlayer::Setup setup{&ini, prefix, section, image->size(), &PreviewClock::instance(), {}};
                // When the ten slots are taken, a further text area gets no player and its image
                // stays as it is.
                if (entry.player == PreviewTable::Player::Text && table.TextCount < int(table.Text.size())) {
                    auto *player = new ThreadText(setup, pages);
                    connectPlayer(player, image);
                    // Connected and entered in the table before begin: the first frame has a
                    // receiver, and stopPlayers can reach the thread from the moment it runs.
                    table.Text[size_t(table.TextCount++)] = player;
                    player->begin();
                } else if (entry.player == PreviewTable::Player::Title && table.TitleCount < int(table.Title.size())) {
                    // Types 5 and 11 both ask for this player in the table as built, so they share
                    // the ten title slots.
                    auto *player = new ThreadTitle(setup);
                    connectPlayer(player, image);
                    table.Title[size_t(table.TitleCount++)] = player;
                    player->begin();
                }
            }
            // All clock areas share one timer; a second one merely starts it again with the same
            // interval.
            if (entry.clock) {
                main->previewTimer().setInterval(LinkTiming::instance().scaled(1000));
                main->previewTimer().start();
            }
            form.step(5);
        }
    }
    form.ProgressBar1->setValue(form.ProgressBar1->maximum());
    form.close();
}

// The program is read from the tree again on each tick. The running flag is not asked here, so the
// ticks end only because stop halts the timer.
void clockTick(PreviewHost &main)
{
    int s = 0, p = 0, level = -1;
    if (!openProject().ProjectIni || !selectedProgram(&s, &p, &level))
        return;
    IniFile &ini = *openProject().ProjectIni;
    const int count = areaCount(ini, s, p);
    for (int a = 1; a <= count; ++a) {
        const QString section = AreaSection(s, p, a);
        const PreviewTable::Entry &entry = PreviewTable::entry(ini.readInteger(section, ProjectKeys::Type, 0));
        // The clock flag can be set while the drawing hook is still empty, and calling an empty
        // std::function throws.
        if (!entry.clock || !entry.clockDraw)
            continue;
        AreaImage *image = TreeVForm ? TreeVForm->findAreaImage(section) : nullptr;
        // An area without an image still has its hook called, with a null picture, so a hook must
        // accept null.
        entry.clockDraw(ini, section, image ? &image->picture() : nullptr);
        if (image)
            image->update();
    }
}

} // namespace PreviewControl
