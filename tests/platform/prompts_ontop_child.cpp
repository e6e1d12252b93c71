// Run by the prompts test on an X display with a window manager: shows a main window, a frameless
// window that stays on top over the middle of the screen (as the simulated screen does), then a
// box ("box") or the Open dialog ("open") through Prompts. Once the dialog is up it prints
// "<dialog window id> <on-top window id>" and closes the dialog when a line arrives on stdin.
#include "platform/prompts.h"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool open = argc > 1 && qstrcmp(argv[1], "open") == 0;
    Prompts::keepDialogsOnTop();

    QWidget main;
    main.setWindowTitle(u"QUORVALINE 3.0"_s);
    main.resize(640, 480);
    main.move(0, 0);
    main.show();
    QWidget screenWindow(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    screenWindow.setAutoFillBackground(true);
    screenWindow.setPalette(QPalette(QColor(0, 0, 128)));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    screenWindow.setGeometry(QRect(QPoint(), QSize(512, 256)).translated(area.center() - QPoint(256, 128)));
    screenWindow.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        if (QWidget *modal = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(modal, "reject");
        input.setEnabled(false);
    });
    bool reported = false;
    QTimer watch; // reports the dialog once it is up, from inside its own event loop
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (reported || !modal || !modal->windowHandle() || !modal->windowHandle()->isExposed())
            return;
        reported = true;
        std::printf("%llu %llu\n", static_cast<unsigned long long>(modal->winId()),
                    static_cast<unsigned long long>(screenWindow.winId()));
        std::fflush(stdout);
    });
    watch.start();
    QTimer::singleShot(0, [&] {
        if (open)
            Prompts::openFile(&main, u"打开"_s, QString(), u"All (*.ini)"_s);
        else
            Prompts::message(&main, u"确定要删除吗？"_s, u"QUORVALINE 3.0"_s, PromptIcon::None, PromptButtons::YesNo);
        app.quit();
    });
    return app.exec();
}
