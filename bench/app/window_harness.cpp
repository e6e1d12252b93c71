// The real windows, started as the program starts them, in a program folder given on the
// command line (it holds the shipped files and the project to open):
//   window_harness startup <folder>   prints the milliseconds from QUOR_T0_NS (the launcher's
//                                     CLOCK_REALTIME) to the first paint of the main window with
//                                     the project loaded;
//   window_harness delete <folder>    then selects screen 1 in the program tree, deletes it the
//                                     way the Delete command does (the question answered Yes) and
//                                     prints how long the command ran and the longest time the
//                                     event loop was kept from running around it;
//   window_harness make <folder> <screens> <programs> <areas>
//                                     writes <folder>/Project/Project.ini with its title files.

#include "app/startup.h"
#include "app/tmainform.h"
#include "app/tstartform.h"
#include "model/openproject.h"
#include "model/projectedit.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "shell/singleinstance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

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

int make(const QString &folder, int screens, int programs, int areas)
{
    const QString project = QDir(folder).filePath(u"Project"_s);
    QDir().mkpath(project + u"/File"_s);
    QFile::remove(project + u"/Project.ini"_s);
    IniFile ini(project + u"/Project.ini"_s);
    IniFile::Batch batch(ini);
    ini.writeInteger(u"scrnum"_s, u"scrnum"_s, screens);
    for (int s = 1; s <= screens; ++s) {
        ini.writeString(ScrSection(s), u"name"_s, u"屏幕"_s + QString::number(s));
        ini.writeInteger(ScrSection(s), u"ScrWidth"_s, 256);
        ini.writeInteger(ScrSection(s), u"ScrHeigth"_s, 64);
        ini.writeInteger(ScrSection(s), u"actnum"_s, programs);
        for (int p = 1; p <= programs; ++p) {
            ini.writeString(ActSection(s, p), u"name"_s, u"节目"_s + QString::number(p));
            ini.writeInteger(ActSection(s, p), u"Dnum"_s, areas);
            for (int a = 1; a <= areas; ++a) {
                const QString area = AreaSection(s, p, a);
                const bool title = a % 2;
                ini.writeInteger(area, u"type"_s, title ? TitleArea : TimeArea);
                ini.writeString(area, u"name"_s, u"区域"_s + QString::number(a));
                ini.writeInteger(area, u"left"_s, (a - 1) % 4 * 64);
                ini.writeInteger(area, u"top"_s, (a - 1) / 4 * 32);
                ini.writeInteger(area, u"with"_s, 64);
                ini.writeInteger(area, u"heigth"_s, 32);
                if (title) {
                    const QString file = ProjectEdit::titleFileName(s, p, a);
                    ini.writeString(area, u"dir"_s, file);
                    QFile f(project + u"/File/"_s + file);
                    f.open(QIODevice::WriteOnly);
                    f.write("{\\rtf1 title}");
                }
            }
        }
    }
    batch.end();
    IniFile path(QDir(folder).filePath(u"path.ini"_s));
    path.writeString(u"Path"_s, u"path"_s, project + u"/Project.ini"_s);
    return 0;
}

// Every question answered Yes.
class AnswerYes : public Prompts {
public:
    PromptReply ask(QWidget *, const PromptRequest &) override { return {PromptAnswer::Yes, {}}; }
};

// Calls `ready` once, at the first paint of the main window after its project is loaded.
class ReadyProbe : public QObject {
public:
    explicit ReadyProbe(std::function<void()> ready) : m_ready(std::move(ready)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && m_ready && MainForm && MainForm->isVisible() && openProject().ProjectLoaded) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->window() == MainForm) {
                auto ready = std::move(m_ready);
                m_ready = nullptr;
                ready();
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_ready;
};

// The longest gap between the turns of the event loop, seen by a timer that fires as often as
// it can.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
        m_timer.start();
    }
    double longestMs() const { return m_longest / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString folder = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QString();
    if (mode == u"make"_s && argc == 6) {
        QCoreApplication core(argc, argv);
        return make(folder, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    }
    if (mode != u"startup"_s && mode != u"delete"_s) {
        std::fprintf(stderr, "usage: window_harness startup|delete <folder> | make <folder> <s> <p> <a>\n");
        return 2;
    }
    // As main() does.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf16(Startup::ApplicationTitle));
    SingleInstance instance(QString::fromUtf16(Startup::ApplicationTitle), folder);
    if (!instance.tryAcquire())
        return 3;
    AnswerYes yes;
    StallMeter stalls;
    ReadyProbe probe([&] {
        std::printf("ready_ms %.1f ready_cpu_ms %.1f\n", msSinceLaunch(), cpuMs());
        std::fflush(stdout);
        if (mode == u"startup"_s) {
            QTimer::singleShot(0, &app, &QApplication::quit);
            return;
        }
        // Give the windows a moment to settle, then delete screen 1 as the Delete command does.
        QTimer::singleShot(300, &app, [&] {
            Prompts::setInstance(&yes);
            QTreeWidgetItem *screen = TreeVForm->TreeView1->topLevelItem(0);
            TreeVForm->selectNode(screen);
            QTimer::singleShot(50, &app, [&] {
                const int before = TreeVForm->TreeView1->topLevelItemCount();
                stalls.start();
                QElapsedTimer command;
                command.start();
                const double cpuBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
                MainForm->DeleteSelectedNode();
                const double commandMs = command.nsecsElapsed() / 1e6;
                const double commandCpuMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
                QTimer::singleShot(500, &app, [&, commandMs, commandCpuMs, before] {
                    std::printf("delete_ms %.1f delete_cpu_ms %.1f longest_stall_ms %.1f screens %d->%d\n", commandMs,
                                commandCpuMs, stalls.longestMs(), before, TreeVForm->TreeView1->topLevelItemCount());
                    std::fflush(stdout);
                    app.quit();
                });
            });
        });
    });
    app.installEventFilter(&probe);
    AppDirs::setCurrent(AppDirs(folder));
    Startup::createWindows();
    StartForm->show();
    app.exec();
    Startup::destroyWindows();
    return 0;
}
