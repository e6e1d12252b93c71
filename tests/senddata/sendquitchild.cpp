// The program closed during a send, as a child process of the send tests: the windows as the
// program makes them, the given project open and its screen selected, F6 pressed; once the send
// waits for its first reply the main window closes and "closing" is printed. The send must then
// end without another transmission and without a box, and the program leave its event loop at
// once ("ended") and exit.
//
//   send_quit_child <program folder> <Project.ini> <local UDP address>
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/tstartform.h"
#include "link/twriteandsendform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/udpport.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4)
        return 2;
    AppDirs::setCurrent(AppDirs(args[1], args[1] + QStringLiteral("/user"), args[1] + QStringLiteral("/scratch")));
    SystemUdpPort::setBindAddress(UdpAddress::parse(args[3]).value_or(UdpAddress()));
    Startup::createWindows();

    QTimer watch;
    bool started = false;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!started) {
            // The start window has handed over: open the project, select its screen, press F6.
            if (!MainForm->isVisible())
                return;
            started = true;
            MainForm->LoadProject(args[2]);
            TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));
            ShortcutKeys::KeysEnabled = true;
            QTimer::singleShot(0, MainForm, [] { MainForm->FormKeyUp(Qt::Key_F6, {}); });
            return;
        }
        // Runs inside the send's waits: the first one closes the main window.
        if (WriteAndSendForm->link().busy()) {
            watch.stop();
            std::printf("closing\n");
            std::fflush(stdout);
            MainForm->close();
        }
    });
    watch.start(1);
    StartForm->show();
    app.exec();
    std::printf("ended\n");
    std::fflush(stdout);
    Startup::destroyWindows();
    return 0;
}
