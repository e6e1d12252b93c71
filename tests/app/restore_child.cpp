// Run by the minimise test on an X display with a window manager: the program's windows made and
// handed over as at start-up, in a temporary program folder. Once the main window and the screen,
// tree and property windows are up it prints their window ids, "<main> <screen> <tree> <property>",
// and it ends when a line arrives on stdin.
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/tstartform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    AppDirs::setCurrent(AppDirs(folder.path(), folder.filePath(u"user"_s), folder.filePath(u"scratch"_s)));
    Startup::createWindows();
    StartForm->show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        input.setEnabled(false);
        QCoreApplication::quit();
    });
    QWidget *const windows[] = {MainForm, ShowForm, TreeVForm, ProForm};
    bool reported = false;
    QTimer watch; // reports the windows once all four are shown
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : windows)
            if (reported || !w || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
                return;
        reported = true;
        for (QWidget *w : windows)
            std::printf("%llu ", static_cast<unsigned long long>(w->winId()));
        std::printf("\n");
        std::fflush(stdout);
    });
    watch.start();
    app.exec();
    Startup::destroyWindows();
    return 0;
}
