// The floor of a start-up: a minimal Qt Widgets main window with a tree. Prints the milliseconds
// from QUOR_T0_NS (the launcher's CLOCK_REALTIME) to the window's first paint, then ends.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

double msSinceLaunch()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 t0 = qEnvironmentVariable("QUOR_T0_NS").toLongLong();
    return (qint64(now.tv_sec) * 1000000000 + now.tv_nsec - t0) / 1e6;
}

// The processor time of the process (or of this thread) so far: the figure a loaded machine
// changes least.
double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec now{};
    clock_gettime(clock, &now);
    return (qint64(now.tv_sec) * 1000000000 + now.tv_nsec) / 1e6;
}

class Window : public QMainWindow {
public:
    Window()
    {
        auto *tree = new QTreeWidget(this);
        for (int s = 1; s <= 3; ++s) {
            auto *screen = new QTreeWidgetItem(tree, {u"Screen %1"_s.arg(s)});
            for (int p = 1; p <= 3; ++p)
                new QTreeWidgetItem(screen, {u"Program %1"_s.arg(p)});
        }
        tree->expandAll();
        setCentralWidget(tree);
        resize(800, 600);
    }
};

// The first paint of anything in the window ends the run.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            std::printf("ready_ms %.1f ready_cpu_ms %.1f\n", msSinceLaunch(), cpuMs());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    Window window;
    window.show();
    return app.exec();
}
