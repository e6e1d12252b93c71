// Run by the pass window test on an X display with a window manager: the program's windows and a
// project of one text area; once the main window has the focus, F6's data-making pass runs. It
// prints "active <before> <during> <after> deactivated <n> shown <0|1>": whether the main window
// was the active window before, during and a moment after the pass, how often it was deactivated,
// and whether the pass window was up during the pass.
#include "app/startup.h"
#include "app/tmainform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "senddata/tmakeinfaceform.h"
#include "shell/languageinuse.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

class Deactivations : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::WindowDeactivate ? 1 : 0;
        return false;
    }
};

// Turns the event loop until `done` or `ms` have passed; returns done().
bool turnUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void write(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(Gbk::encode(text));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppDirs::setCurrent(AppDirs(dir.path(), dir.filePath(u"user"_s), dir.filePath(u"scratch"_s)));
    Startup::createWindows();
    MainForm->show();

    const QString folder = dir.filePath(u"p/"_s);
    QDir().mkpath(folder + u"File"_s);
    write(folder + u"File/p.rtf"_s, u"{\\rtf1\\ansi{\\fonttbl{\\f0 SimSun;}}\\f0\\fs24 Sign text\\par}"_s);
    write(folder + u"Project.ini"_s,
          u"[scrnum]\nscrnum=1\n[Scr1]\nname=A\nScrWidth=128\nScrHeigth=32\nScrColor=1\nactnum=1\n"
          "[Scr1j1]\nname=P\nDnum=1\n[Scr1j1t1]\ntype=2\nNnum=1\nwith=128\nheigth=32\nleft=0\ntop=0\n"
          "[Scr1j1t1n1]\ntype=2\ndir=p.rtf\n"_s);
    MainForm->LoadProject(folder + u"Project.ini"_s);
    languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, folder + u"Project.ini"_s);
    TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));

    MainForm->activateWindow();
    const bool before = turnUntil([] { return MainForm->isActiveWindow(); }, 10000);
    turnUntil([] { return false; }, 300); // the window manager done with the windows shown
    Deactivations deactivations;
    MainForm->installEventFilter(&deactivations);
    bool during = false;
    bool shown = false;
    MakeInfaceForm->onProgress = [&](int, int) {
        if (shown)
            return;
        // Held open long enough for the window manager to act on the window's mapping.
        turnUntil([] { return false; }, 500);
        during = MainForm->isActiveWindow();
        shown = MakeInfaceForm->isVisible();
    };
    MainForm->MakeSendData();
    // Focus given back by the window manager comes a moment after the window closes.
    turnUntil([] { return false; }, 300);
    const bool after = MainForm->isActiveWindow();
    std::printf("active %d %d %d deactivated %d shown %d\n", before, during, after, deactivations.count, shown);
    std::fflush(stdout);
    MakeInfaceForm->onProgress = nullptr;
    Startup::destroyWindows();
    return 0;
}
