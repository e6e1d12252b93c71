// The program closed during a reply wait, as a child process of the quit test: a window and the
// link to screen 1 of the given project, whose card stays silent. Once the first wait runs, the
// window closes (the program quits as its main window closes) and "closing" is printed; the
// request must then fail without another transmission and the program leave its event loop
// ("failed", "ended") and exit. Before "ended" it prints "requests <n>": the requests begun up to
// the close, the one it came in included.
//
// With "answering", screen 1's card answers at once, and the link sends it request after request
// until one fails: the window closes in the first pass of the event loop the link gives while
// they run.
//
//   link_quit_child <Project.ini> <local UDP address> [<serial device> | answering]
#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "link/singlecommands.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "platform/udpport.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

class Host : public LinkHost {
public:
    explicit Host(const QString &file) : ini(file) {}
    IniFile *projectIni() override { return &ini; }
    IniFile ini;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    Host host(args[1]);
    SystemUdpPort::setBindAddress(UdpAddress::parse(args[2]).value_or(UdpAddress()));
    ControllerLink link(host, SerialPort::instance(), LinkTiming::instance());
    const bool answers = args.value(3) == QStringLiteral("answering");
    if (args.size() > 3 && !answers) {
        SerialPortMap::setDevice(1, args[3]);
        link.OpenCommPort(1);
        if (!link.CommOpen)
            return 3;
    }
    QWindow window;
    window.show();
    bool result = true;
    int requests = 0;
    int atClose = -1;
    QTimer::singleShot(0, &link, [&] {
        // Runs inside the request's first wait.
        QTimer::singleShot(0, &window, [&] {
            atClose = requests;
            std::printf("closing\n");
            std::fflush(stdout);
            window.close();
        });
        const auto screenOff = [&] {
            ++requests;
            return SingleCommands(link).ScreenOff(1);
        };
        result = screenOff();
        for (int i = 0; answers && result && i < 100000; ++i)
            result = screenOff();
    });
    app.exec();
    std::printf("%s\nrequests %d\nended\n", result ? "succeeded" : "failed", atClose);
    std::fflush(stdout);
    return 0;
}
