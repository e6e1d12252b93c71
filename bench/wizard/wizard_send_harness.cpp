// The quick-start wizard's "发送并保存" of template 1.1, measured through the real wizard window
// against the fake card on a paced serial line (not a test: run it by hand, under a window system
// or offscreen):
//
//   harness_wizard_send [baud] [runs]     default 115200, 5 runs
//
// Each run loads the same two-screen project, shows the wizard, picks serial, board P10 and
// template 1.1 with its text, and clicks 发送并保存. It reports the click's wall and processor
// time against the line's floor (bytes both ways x 10 / baud + the card's own reply time, both
// measured on the line), the time before the first byte and after the last reply, the time of
// each of the window's steps, and digests of the requests the card took (the card-time request
// masked: its text is the clock's) and of the project written with its title texts.
// HARNESS_GAPS=1 lists each gap of the program's between a reply and its next request.
// HARNESS_SHOT=<file.png> saves the screen as the last run left the main window.
#include "app/startup.h"
#include "app/tmainform.h"
#include "fakecard.h"
#include "fakecard_programs.h"
#include "model/openproject.h"
#include "model/ttreevform.h"
#include "pacedline.h"
#include "platform/appdirs.h"
#include "platform/gbk.h"
#include "platform/serialport.h"
#include "settings/tscrsettingform.h"
#include "shell/languageinuse.h"
#include "wizard/tform5.h"
#include "wizard/wizardlink.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double msSince(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// The card in a thread of its own.
struct CardThread {
    QThread thread;
    FakeCard *card = nullptr;
    FakeCardPrograms *store = nullptr;
    QString pty;

    CardThread()
    {
        thread.start();
        QObject context;
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &context,
            [&] {
                card = new FakeCard;
                store = new FakeCardPrograms(*card);
                card->openPty();
                pty = card->ptyDevice();
            },
            Qt::BlockingQueuedConnection);
    }
    ~CardThread()
    {
        QMetaObject::invokeMethod(
            card,
            [this] {
                delete store;
                delete card;
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    // Empties the card's record; returns what it took since, as a digest and a count.
    QString takeRecord(QByteArray *digest)
    {
        QString out;
        QMetaObject::invokeMethod(
            card,
            [&] {
                card->takeWaiting();
                QCryptographicHash hash(QCryptographicHash::Md5);
                for (const FakeCard::Request &r : card->received) {
                    // The card-time request carries the clock: its text is left out.
                    if (r.command == 20 && r.data.startsWith('D'))
                        hash.addData("<card time>");
                    else
                        hash.addData(r.frame);
                }
                *digest = hash.result().toHex();
                out = QString::number(card->received.size()) + u" requests, "_s +
                      QString::number(store->faults.size()) + u" faults, programs "_s +
                      QString::number(store->programs.size());
                card->received.clear();
                store->programs.clear();
                store->faults.clear();
            },
            Qt::BlockingQueuedConnection);
        return out;
    }
};

const QString TwoScreens =
    u"[scrnum]\r\nscrnum=2\r\n"
    "[Scr]\r\nComm=2\r\n"
    "[Scr1]\r\nname=甲\r\nactnum=3\r\n[Scr1j1]\r\nname=A\r\n[Scr1j2]\r\nname=B\r\n[Scr1j3]\r\nname=C\r\n"
    "[Scr2]\r\nname=乙\r\nactnum=2\r\n[Scr2j1]\r\nname=D\r\n[Scr2j2]\r\nname=E\r\n"_s;

template <typename W> W *control(const char16_t *name)
{
    W *w = Form5->findChild<W *>(QString::fromUtf16(name));
    if (!w) {
        std::fprintf(stderr, "no control %s\n", qPrintable(QString::fromUtf16(name)));
        std::exit(1);
    }
    return w;
}

// The time spent in each of the window's steps of one click.
struct StepClock {
    struct Spent {
        QString name;
        double wall, cpu;
    };
    QList<Spent> spent;
    void wrap(std::function<bool()> &step, const QString &name)
    {
        std::function<bool()> inner = step;
        step = [this, inner, name] {
            const auto t0 = Clock::now();
            const double cpu0 = threadCpuMs();
            const bool ok = inner();
            spent.append({name, msSince(t0, Clock::now()), threadCpuMs() - cpu0});
            return ok;
        };
    }
    void wrap(std::function<void()> &step, const QString &name)
    {
        std::function<void()> inner = step;
        step = [this, inner, name] {
            const auto t0 = Clock::now();
            const double cpu0 = threadCpuMs();
            inner();
            spent.append({name, msSince(t0, Clock::now()), threadCpuMs() - cpu0});
        };
    }
    double cpuTotal() const
    {
        double sum = 0;
        for (const auto &s : spent)
            sum += s.cpu;
        return sum;
    }
    double total() const
    {
        double sum = 0;
        for (const auto &s : spent)
            sum += s.wall;
        return sum;
    }
};

QByteArray folderDigest(const QString &folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(it.next());
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const QString &file : files) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        hash.addData(file.mid(folder.size()).toUtf8());
        hash.addData(f.readAll());
    }
    return hash.result().toHex() + " (" + QByteArray::number(files.size()) + " files)";
}

// The program's shipped files, copied: the wizard writes beside them as into a writable install.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

int run(int baud, int runs)
{
    QTemporaryDir dir;
    copyFolder(QStringLiteral(QUOR_DATA_DIR), dir.path() + u"/prog"_s);
    AppDirs::setCurrent(AppDirs(dir.path() + u"/prog"_s, dir.path() + u"/user"_s, dir.path() + u"/scratch"_s));
    Startup::createWindows();
    MainForm->show();
    // A user looks at the new window a moment before opening the wizard: what the program does
    // once its windows are up (the property frames it makes in idle turns) is done by then.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    CardThread card;
    PacedLine line(card.pty, baud);
    SerialPortMap::setDevice(3, line.programDevice);
    const int baudIndex = baud == 9600 ? 0 : baud == 19200 ? 1 : baud == 38400 ? 2 : baud == 57600 ? 3 : 4;

    const QString folder = dir.path() + u"/p/"_s;
    const QString file = folder + u"Project.ini"_s;
    StepClock steps;
    auto &s = Form5->sendSteps();
    steps.wrap(s.PrepareTemplate, u"template"_s);
    steps.wrap(s.PrepareSend, u"probe+time"_s);
    steps.wrap(s.ScreenOff, u"off"_s);
    steps.wrap(s.ClearPrograms, u"clear"_s);
    steps.wrap(s.ConfigureCard, u"configure"_s);
    steps.wrap(s.SendWizardAndShow, u"send"_s);

    for (int r = 0; r < runs; ++r) {
        // The same project each time, as a user starts it.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + u"File"_s);
        {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(Gbk::encode(TwoScreens));
        }
        TreeVForm->clearTree();
        ScrSettingForm->TreeVScrSet->clear();
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, file);
        MainForm->LoadProject(file);
        openProject().ProjectLoaded = true;

        // The wizard's steps as a user goes through them (the card known from the search).
        Form5->show();
        Form5->Timer1->stop();
        QApplication::processEvents();
        Form5->link().BaudIndex = baudIndex;
        Form5->CardModel = u"T16KR"_s;
        control<QRadioButton>(u"RadioButton7")->click(); // serial
        control<QPushButton>(u"Button2")->click();       // next: the board
        control<QRadioButton>(u"RadioButton1")->click(); // P10
        control<QPushButton>(u"Button5")->click();       // next: the size
        control<QRadioButton>(u"RadioButton6")->click(); // in pixels
        control<QLineEdit>(u"Edit3")->setText(u"128"_s);
        control<QLineEdit>(u"Edit4")->setText(u"32"_s);
        control<QPushButton>(u"Button10")->click(); // next: the content
        // template 1.1 (HARNESS_TEMPLATE names another template button: RadioButton14 is 3.2)
        control<QRadioButton>(
            reinterpret_cast<const char16_t *>(qEnvironmentVariable("HARNESS_TEMPLATE", u"RadioButton8"_s).utf16()))
            ->click();
        control<QTextEdit>(u"RichEdtTitle")->setPlainText(u"欢迎光临 Welcome"_s);
        control<QTextEdit>(u"RichEdit1")->setPlainText(u"滚动文字ABC"_s);
        QApplication::processEvents();
        if (Form5->ScreenWidth != 128 || Form5->ScreenHeight != 32 || !control<QPushButton>(u"Button12")->isVisible()) {
            std::fprintf(stderr, "the wizard did not reach step 4 at 128 x 32\n");
            return 1;
        }

        QByteArray ignored;
        card.takeRecord(&ignored);
        line.reset();
        steps.spent.clear();
        const double cpu0 = processCpuMs();
        const double guiCpu0 = threadCpuMs();
        const auto t0 = Clock::now();
        control<QPushButton>(u"Button12")->click();
        const auto t1 = Clock::now();
        const double cpu = processCpuMs() - cpu0;
        const double guiCpu = threadCpuMs() - guiCpu0;

        QByteArray requests;
        const QString record = card.takeRecord(&requests);
        const bool added = TreeVForm->TreeView1->topLevelItemCount() == 3;
        std::lock_guard g(line.lock);
        const double wall = msSince(t0, t1);
        const double floor = double(line.up + line.down) * 10.0 * 1000.0 / baud + line.cardMs;
        const double before = line.any ? msSince(t0, line.firstByte) : -1.0;
        const double after = msSince(line.lastDelivered, t1);
        double gapSum = 0;
        for (const auto &gap : line.gaps)
            gapSum += gap.ms;
        QString stepText;
        for (const auto &step : steps.spent)
            stepText += step.name + u' ' + QString::number(step.wall, 'f', 1) + u" ("_s +
                        QString::number(step.cpu, 'f', 1) + u"), "_s;
        std::printf("wizard 1.1 %d run %d: %s wall %.1f ms (CPU %.1f ms, GUI thread %.1f ms), floor %.1f ms (%lld up, "
                    "%lld down, card "
                    "%.1f ms) = %.3fx; before first byte %.1f ms, after last reply %.1f ms, gaps %.1f ms in %lld\n"
                    "  steps, wall (GUI CPU): %sadd screen %.1f (%.1f)\n  card: %s; requests %s; project %s\n",
                    baud, r + 1, added ? "added" : "NOT ADDED", wall, cpu, guiCpu, floor, line.up, line.down,
                    line.cardMs, wall / floor, before, after, gapSum, qint64(line.gaps.size()), qPrintable(stepText),
                    wall - steps.total(), guiCpu - steps.cpuTotal(), qPrintable(record), requests.constData(),
                    folderDigest(folder).constData());
        if (qEnvironmentVariableIsSet("HARNESS_GAPS"))
            for (const auto &gap : line.gaps)
                std::printf("  gap %6.2f ms before %s\n", gap.ms, gap.head.toPercentEncoding(" ,-").constData());
        std::fflush(stdout);
        // HARNESS_SHOT=<file.png>: the main window as the send and save left it, after the last run.
        if (r + 1 == runs && qEnvironmentVariableIsSet("HARNESS_SHOT")) {
            Form5->reject();
            for (int k = 0; k < 30; ++k) {
                QApplication::processEvents();
                QThread::msleep(10);
            }
            QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("HARNESS_SHOT"));
        }
        Form5->reject();
        QApplication::processEvents();
    }
    SerialPortMap::setDevice(3, {});
    Startup::destroyWindows();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    return run(args.value(1, u"115200"_s).toInt(), args.value(2, u"5"_s).toInt());
}
