// Run by the prompts test on an X display with a window manager: shows a main window, a frameless
// window that stays on top over the middle of the screen (as the simulated screen does), then a
// box ("box") or the Open dialog ("open", or "low": asked from a strip along the bottom of the
// screen) through Prompts, a dialog owned by the main window shown
// modally ("owned"), or one of the program's own windows shown modally: the card information
// window ("cardinfo") or the screen settings dialog ("settings"), with the program's windows made
// as at start-up and its screen, tree and property windows on top.
// On its way it prints a line "step <what>" after each stage (the windows made, shown, framed by
// the window manager, the dialog asked for, up, closed), so that its parent can tell a slow run
// from one that stopped. Once the dialog is up it prints "<dialog window id> <on-top window id>"
// and closes the dialog when a line arrives on stdin.
#include "app/startup.h"
#include "app/tmainform.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/prompts.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "settings/tscrsettingform.h"
#include "tools/tcardinfoform.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void step(const char *what)
{
    std::printf("step %s\n", what);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    step("started");
    const QByteArray kind = argc > 1 ? QByteArray(argv[1]) : QByteArray("box");
    const bool programWindows = kind == "cardinfo" || kind == "settings";
    Prompts::keepDialogsOnTop();

    QTemporaryDir folder;
    QWidget own;
    QWidget ownScreen(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QWidget *main = &own;
    QWidget *screenWindow = &ownScreen;
    if (programWindows) {
        AppDirs::setCurrent(AppDirs(folder.path(), folder.filePath(u"user"_s), folder.filePath(u"scratch"_s)));
        Startup::createWindows();
        main = MainForm;
        screenWindow = ShowForm;
    }
    step("windows made");
    main->setWindowTitle(u"QUORVALINE 3.0"_s);
    main->resize(640, 480);
    main->move(0, 0);
    main->show();
    screenWindow->setAutoFillBackground(true);
    screenWindow->setPalette(QPalette(QColor(0, 0, 128)));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    screenWindow->setGeometry(QRect(QPoint(), QSize(512, 256)).translated(area.center() - QPoint(256, 128)));
    screenWindow->show();
    if (programWindows) {
        TreeVForm->show();
        ProForm->show();
    }
    step("windows shown");

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        if (QWidget *modal = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(modal, "reject");
        input.setEnabled(false);
    });
    bool reported = false, shown = false;
    QTimer watch; // reports the dialog once it is up, from inside its own event loop
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!shown && modal) {
            shown = true;
            step("dialog shown");
        }
        if (reported || !modal || !modal->windowHandle() || !modal->windowHandle()->isExposed())
            return;
        reported = true;
        std::printf("%llu %llu\n", static_cast<unsigned long long>(modal->windowHandle()->winId()),
                    static_cast<unsigned long long>(screenWindow->winId()));
        std::fflush(stdout);
    });
    watch.start();
    // The dialog comes once the window manager has framed the main window, as in the program,
    // where the main window has long been up.
    std::function<void()> openDialog;
    QTimer framed;
    framed.setInterval(20);
    int tries = 0;
    QObject::connect(&framed, &QTimer::timeout, [&] {
        if (++tries < 100 && main->windowHandle() && main->windowHandle()->frameMargins().isNull())
            return;
        framed.stop();
        step("framed");
        openDialog();
    });
    framed.start();
    const auto openDialogBody = [&] {
        if (kind == "open")
            Prompts::openFile(main, u"打开"_s, QString(), u"All (*.ini)"_s);
        else if (kind == "low") {
            // Asked from a strip along the bottom of the screen, as the property window is.
            static QWidget strip(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            strip.setGeometry(area.left(), area.bottom() + 1 - 202, area.width(), 202);
            strip.show();
            Prompts::openFile(&strip, u"打开"_s, QString(), u"All (*.avi;*.gif)"_s);
        }
        else if (kind == "cardinfo") {
            QDialog *made = CardInfoForm; // made on first use
            step("dialog made");
            made->exec();
        } else if (kind == "settings") {
            QDialog *made = ScrSettingForm;
            step("dialog made");
            made->exec();
        }
        else if (kind == "owned") {
            QDialog owned(main);
            owned.setWindowTitle(u"owned"_s);
            owned.resize(320, 200);
            owned.exec();
        } else
            Prompts::message(main, u"确定要删除吗？"_s, u"QUORVALINE 3.0"_s, PromptIcon::None, PromptButtons::YesNo);
        step("dialog closed");
        app.quit();
    };
    openDialog = openDialogBody;
    const int result = app.exec();
    if (programWindows)
        Startup::destroyWindows();
    step("windows destroyed");
    return result;
}
