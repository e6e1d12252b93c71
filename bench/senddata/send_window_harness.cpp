// What a user waits for around a send, measured through the real main window (not a test: run it
// by hand, under a window system or offscreen):
//
//   harness_send_window pass <screens> [workers] the data-making pass of <screens> x 8 programs x
//                                               8 text areas (two pages each), as F6 runs it (on
//                                               that many worker threads; 0: the GUI thread)
//   harness_send_window serial <baud> small|big F6 to a card on a paced serial line
//   harness_send_window udp small|big           F6 to a card over UDP loopback
//
// The pass reports its wall time, the longest stall of the GUI thread's event loop while it ran,
// how often the progress bar painted and a digest of every frame file written. The serial send
// reports the time F6 takes against the line's floor (bytes both ways x 10 / baud + the card's
// own reply time, both measured on the line), the time before the first byte and a digest of
// the bytes sent. The UDP send reports the program's turnaround per exchange (from a reply
// handed to it to its next request, measured between program and card) against a raw
// ping-pong replaying the same frames through the same path.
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
#include "platform/udpport.h"
#include "senddata/tmakeinfaceform.h"
#include "shell/languageinuse.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPalette>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

// By default the CPU time of all the process's threads together, which can exceed the wall time
// when workers run in parallel. With CLOCK_THREAD_CPUTIME_ID it is that of the calling thread.
double processCpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double msSince(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// The application, noting where the GUI thread's time goes in events (HARNESS_EVENTS=1): each
// layout, update or timer event handled, with its start, end and receiver, so a UDP turnaround can
// be split into what ran inside it.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    // One event that has been delivered: type is the number of its QEvent::Type, receiver the
    // class and object name joined by a colon.
    struct Handled {
        Clock::time_point start, end;
        int type;
        QByteArray receiver;
    };
    // While false, notify passes events straight on and costs next to nothing, so the runs without
    // HARNESS_EVENTS are not slowed.
    bool recording = false;
    QList<Handled> handled;
    bool notify(QObject *receiver, QEvent *e) override
    {
        if (!recording)
            return QApplication::notify(receiver, e);
        const int type = e->type();
        // Named before: the event may delete its receiver.
        const QByteArray name = receiver->metaObject()->className() + QByteArray(":") + receiver->objectName().toUtf8();
        const auto t0 = Clock::now();
        const bool result = QApplication::notify(receiver, e);
        const auto t1 = Clock::now();
        // Events of 10 us or less are dropped to keep the list short. A handler may send further
        // events, which come through here as well: the inner one is appended first and its time is
        // also part of the outer one's, so the entries must not be summed.
        if (msSince(t0, t1) > 0.01)
            handled.append({t0, t1, type, name});
        return result;
    }
};

// The longest gap between two turns of the GUI thread's event loop while it runs.
class StallMeter : public QObject {
public:
    // A timer fires every millisecond while the event loop turns, and each timeout measures the
    // time since the one before. Timeouts at 10, 11 and 60 ms give a longest gap of 49 ms. The
    // timer's own interval is included, so even an idle loop reads about 1 ms.
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const auto now = Clock::now();
            longest = std::max(longest, msSince(m_last, now));
            m_last = now;
        });
    }
    // Clears the result of the previous run; the first gap is counted from here, not from the
    // first timeout.
    void start()
    {
        longest = 0;
        m_last = Clock::now();
        m_timer.start();
    }
    void stop()
    {
        // The gap still open is counted too, or a stall lasting until the end of the run would be
        // missed, since no timeout could fire during it.
        longest = std::max(longest, msSince(m_last, Clock::now()));
        m_timer.stop();
    }
    double longest = 0;

private:
    QTimer m_timer;
    Clock::time_point m_last;
};

// Counts the paint events delivered to the widget it is installed on. Returning false lets every
// event go on to that widget unchanged.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The text is put in as it is, so a brace or backslash in it would be read as RTF. The result is
// still Unicode: Harness::open encodes it as GBK when it writes the file.
QString rtfPage(const QString &text)
{
    return u"{\\rtf1\\ansi{\\fonttbl{\\f0 SimSun;}}{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs24\\cf1 "_s + text +
           u"\\par}"_s;
}

// Owns the program's windows for the length of a run. The destructor's body takes them down before
// dir is destroyed, so they are gone by the time the temporary folder is removed.
struct Harness {
    QTemporaryDir dir;
    QString folder;

    Harness()
    {
        // HARNESS_SAME_INACTIVE=1: windows look the same inactive as active, so that a window
        // losing or gaining the focus (to the pass's dialog and back) does not repaint.
        if (qEnvironmentVariableIsSet("HARNESS_SAME_INACTIVE")) {
            QPalette palette = QApplication::palette();
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                palette.setColor(QPalette::Inactive, QPalette::ColorRole(role),
                                 palette.color(QPalette::Active, QPalette::ColorRole(role)));
            QApplication::setPalette(palette);
        }
        // Set before the windows are created, so what they look up through AppDirs while starting
        // already lies in the temporary folder.
        AppDirs::setCurrent(AppDirs(dir.path() + u"/prog"_s, dir.path() + u"/user"_s, dir.path() + u"/scratch"_s));
        Startup::createWindows();
        MainForm->show();
        // Handles what showing the window has queued, so that this work does not fall into a later
        // measurement.
        QApplication::processEvents();
    }
    ~Harness() { Startup::destroyWindows(); }

    // Writes a project and loads it into the main window. files is a flat list of name and text in
    // turn: {"p.rtf", text, "t.rtf", text} makes two files below File, and a last name without a
    // text is ignored.
    void open(const QString &text, const QStringList &files)
    {
        folder = dir.path() + u"/p/"_s;
        QDir().mkpath(folder + u"File"_s);
        for (int i = 0; i + 1 < files.size(); i += 2) {
            QFile f(folder + u"File/"_s + files.at(i));
            f.open(QIODevice::WriteOnly);
            f.write(Gbk::encode(files.at(i + 1)));
        }
        // The project file is written after the files it refers to and closed before it is loaded,
        // so that its buffered text is on disk.
        QFile f(folder + u"Project.ini"_s);
        f.open(QIODevice::WriteOnly);
        f.write(Gbk::encode(text));
        f.close();
        MainForm->LoadProject(folder + u"Project.ini"_s);
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, folder + u"Project.ini"_s);
        // Nobody clicks in the tree here, so the first top-level item is made current in code
        // before any key is sent.
        TreeVForm->TreeView1->setCurrentItem(TreeVForm->TreeView1->topLevelItem(0));
        QApplication::processEvents();
    }

    // One digest over the names and contents of all the frame files. Equal results from two runs
    // mean the same frames, whatever the number of workers.
    QByteArray framesDigest() const
    {
        QStringList files;
        for (QDirIterator it(folder + u"Image"_s, {u"*.bmp"_s}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            files.append(it.next());
        // QDirIterator promises no order, and the digest depends on the order in which the files
        // are added.
        files.sort();
        QCryptographicHash hash(QCryptographicHash::Md5);
        for (const QString &file : files) {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            // The path is hashed without the project folder in front, as the temporary folder has
            // a different name in each run.
            hash.addData(file.mid(folder.size()).toUtf8());
            hash.addData(f.readAll());
        }
        return hash.result().toHex() + " (" + QByteArray::number(files.size()) + " files)";
    }

    // A user's next key comes after the window has repainted from the last send: the events
    // pending are handled first, until none came for 50 ms.
    static void settle()
    {
        // The dispatcher is called directly because its processEvents tells whether anything was
        // handled; each time something was, the 50 ms start again. Events that keep coming closer
        // together than that would keep this waiting.
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 50) {
            if (QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents))
                quiet.restart();
            // Gives up the CPU between two looks, so the wait is not a busy loop.
            QThread::msleep(1);
        }
    }

    // sendEvent calls the handler directly and returns when it has finished, so a clock read on
    // either side of this covers all that the key press does before it returns. The events live on
    // the stack, as sendEvent does not take ownership of them.
    static void pressF6()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
        QApplication::sendEvent(MainForm, &press);
        QApplication::sendEvent(MainForm, &release);
    }
};

// The ini sections for the areas of program p of screen s, each with two pages that use the same
// p.rtf. Four areas of w x h go in a row: the sixth at 128 x 128 gets left 128 and top 128.
QString textAreas(int s, int p, int areas, int w, int h)
{
    QString text;
    for (int a = 1; a <= areas; ++a) {
        const QString area = u"Scr"_s + QString::number(s) + u'j' + QString::number(p) + u't' + QString::number(a);
        text += u'[' + area + u"]\ntype=2\nNnum=2\nwith="_s + QString::number(w) + u"\nheigth="_s + QString::number(h) +
                u"\nleft="_s + QString::number((a - 1) % 4 * w) + u"\ntop="_s + QString::number((a - 1) / 4 * h) +
                u'\n';
        for (int k = 1; k <= 2; ++k)
            text += u'[' + area + u'n' + QString::number(k) + u"]\ntype=2\ndir=p.rtf\n"_s;
    }
    return text;
}

// Builds a project of screens x 8 programs x 8 areas, runs the pass twice in the same folder and
// prints the figures for both, then digests the files as the second pass left them.
int runPass(int screens, int workers)
{
    Harness h;
    // A negative count, which main passes when none is given, leaves the form's own setting; 0 is
    // a real value and is handed on.
    if (workers >= 0)
        MakeInfaceForm->workerThreads = workers;
    QString text = u"[scrnum]\nscrnum="_s + QString::number(screens) + u'\n';
    for (int s = 1; s <= screens; ++s) {
        text += u"[Scr"_s + QString::number(s) + u"]\nname=屏幕"_s + QString::number(s) +
                u"\nScrWidth=512\nScrHeigth=256\nScrColor=1\nactnum=8\n"_s;
        for (int p = 1; p <= 8; ++p)
            text += u"[Scr"_s + QString::number(s) + u'j' + QString::number(p) + u"]\nname=节目\nDnum=8\n"_s +
                    textAreas(s, p, 8, 128, 128);
    }
    h.open(text, {u"p.rtf"_s, rtfPage(u"Sign text 标牌文字 Sign text 标牌文字 Sign text 标牌文字"_s)});
    PaintCounter paints;
    // paints is declared after the harness, so it is destroyed while the progress bar still
    // exists; Qt then drops the filter by itself.
    MakeInfaceForm->ProgressBar1->installEventFilter(&paints);
    StallMeter stalls;
    // A first pass makes the folders; the second is the one a user repeats before every send.
    for (int run = 0; run < 2; ++run) {
        paints.paints = 0;
        stalls.start();
        const auto t0 = Clock::now();
        // The process and GUI-thread readings are taken side by side: 3500 ms of CPU with 500 ms
        // on the GUI thread means the workers did the other 3000 ms.
        const double cpu0 = processCpuMs();
        const double gui0 = processCpuMs(CLOCK_THREAD_CPUTIME_ID);
        const bool ok = MainForm->MakeSendData();
        const auto t1 = Clock::now();
        const double cpu = processCpuMs() - cpu0;
        const double gui = processCpuMs(CLOCK_THREAD_CPUTIME_ID) - gui0;
        // Stopped after the clocks have been read, so closing the last gap adds nothing to the
        // pass's times.
        stalls.stop();
        std::printf("pass %d: %s wall %.0f ms (CPU %.0f ms, GUI thread %.0f ms), longest event-loop stall %.1f ms, "
                    "progress paints %d\n",
                    run + 1, ok ? "done" : "FAILED", msSince(t0, t1), cpu, gui, stalls.longest, paints.paints);
    }
    std::printf("frames: %s\n", h.framesDigest().constData());
    return 0;
}

// The card in a thread of its own.
struct CardThread {
    // The thread the card and its store live in. Both are created, read and deleted there, as they
    // handle their traffic in that thread's event loop while the GUI thread is busy sending.
    QThread thread;
    FakeCard *card = nullptr;
    FakeCardPrograms *store = nullptr;
    quint16 udpPort = 0;
    QString pty;

    CardThread(int width, int height, int frameLength)
    {
        thread.start();
        // There is no card yet to address the call to, so a temporary object moved to the thread
        // serves as receiver. The call blocks, so card, store, udpPort and pty are all set when
        // the constructor returns.
        QObject context;
        context.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &context,
            [&] {
                card = new FakeCard;
                store = new FakeCardPrograms(*card);
                store->frameLength = frameLength;
                card->params.insert(u'W', QString::number(width));
                card->params.insert(u'H', QString::number(height));
                card->params.insert(u'N', u"屏幕1"_s);
                // Port 0 lets the system pick a free one, which is then read back. The
                // pseudo-terminal is opened as well, so the same card serves the serial and the
                // UDP runs.
                card->listenUdp(0, QHostAddress(u"127.0.0.3"_s));
                udpPort = card->udpPort();
                card->openPty();
                pty = card->ptyDevice();
            },
            Qt::BlockingQueuedConnection);
    }
    // The store was built on the card, so it goes first. Both are deleted in their own thread
    // while its event loop still runs; then the thread is ended and waited for, as a QThread must
    // not be destroyed while running.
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
    // A line for the report, put together in the card's thread because the counts change there.
    // Must be called from another thread, or the blocking call would deadlock.
    QString faults()
    {
        QString out;
        QMetaObject::invokeMethod(
            card,
            [&] {
                out = QString::number(store->packetsTaken) + u" packets, "_s + QString::number(store->faults.size()) +
                      u" faults"_s;
            },
            Qt::BlockingQueuedConnection);
        return out;
    }
};

// The screens sent: a 128 x 32 one-page screen, or a 512 x 256 screen of four areas (a text
// page, a title, a time area and a second text page).
QString sendProject(bool big, const QString &link)
{
    // link goes in right after the keys of [Scr1] and becomes part of that section, so it must be
    // whole key=value lines ending in a newline.
    if (!big)
        return u"[scrnum]\nscrnum=1\n[Scr1]\nname=屏幕1\nScrWidth=128\nScrHeigth=32\nScrColor=1\nactnum=1\n"
               "Framelength=1024\n"_s +
               link +
               u"[Scr1j1]\nname=节目\nDnum=1\n[Scr1j1t1]\ntype=2\nNnum=1\nwith=128\nheigth=32\nleft=0\ntop=0\n"
               "[Scr1j1t1n1]\ntype=2\ndir=p.rtf\n"_s;
    // The four areas tile the screen: 256 x 128 at the top left, beside it 256 x 32 above 256 x 96
    // (32 + 96 = 128), and 512 x 128 across the lower half.
    return u"[scrnum]\nscrnum=1\n[Scr1]\nname=屏幕1\nScrWidth=512\nScrHeigth=256\nScrColor=1\nactnum=1\n"
           "Framelength=1024\n"_s +
           link +
           u"[Scr1j1]\nname=节目\nDnum=4\n"
           "[Scr1j1t1]\ntype=2\nNnum=1\nwith=256\nheigth=128\nleft=0\ntop=0\n[Scr1j1t1n1]\ntype=2\ndir=p.rtf\n"
           "[Scr1j1t2]\ntype=5\nwith=256\nheigth=32\nleft=256\ntop=0\ndir=t.rtf\n"
           "[Scr1j1t3]\ntype=6\nwith=256\nheigth=96\nleft=256\ntop=32\ndatatext1=YYYY年MM月DD日\n"
           "datatime1=hh:mm:ss\nweektype=宋体/11/0/1/64/0/0/0/0/1\n"
           "[Scr1j1t4]\ntype=2\nNnum=1\nwith=512\nheigth=128\nleft=0\ntop=128\n[Scr1j1t4n1]\ntype=2\ndir=p.rtf\n"_s;
}

// Names and texts in turn, as Harness::open expects them. The small project refers to p.rtf alone.
const QStringList SendFiles = {u"p.rtf"_s, rtfPage(u"Sign text 标牌文字"_s), u"t.rtf"_s,
                               rtfPage(u"A running title 滚动字幕 longer than its area"_s)};

// Puts a paced line between the program's serial port and the card's pseudo-terminal, then presses
// F6 several times. Each run is compared with the shortest time the line itself allows for the
// bytes it carried.
int runSerial(int baud, bool big)
{
    Harness h;
    CardThread card(big ? 512 : 128, big ? 256 : 32, 1024);
    PacedLine line(card.pty, baud);
    // Points the program's port at the paced line, and has to happen before a send opens that
    // port.
    SerialPortMap::setDevice(1, line.programDevice);
    // The project holds an index in place of the rate: 9600 gives 0, any other value 4. The line
    // is paced by the rate itself.
    const int baudIndex = baud == 9600 ? 0 : 4;
    h.open(sendProject(big, u"Communicate=0\nComm=0\nBaud="_s + QString::number(baudIndex) + u'\n'), SendFiles);
    MainForm->MakeSendData(); // the folders made once, as after the first send
    // Two runs unless HARNESS_RUNS says otherwise; a value that is not a number reads as 0, and
    // then nothing is run.
    const int runs = qEnvironmentVariableIsSet("HARNESS_RUNS") ? qEnvironmentVariableIntValue("HARNESS_RUNS") : 2;
    // The cast holds because main creates a TimedApplication before any mode starts.
    auto *app = static_cast<TimedApplication *>(QCoreApplication::instance());
    const bool events = qEnvironmentVariableIsSet("HARNESS_EVENTS");
    for (int run = 0; run < runs; ++run) {
        line.reset();
        Harness::settle();
        // Emptied just before recording starts, so the list holds this run's events alone.
        app->handled.clear();
        app->recording = events;
        const double gui0 = processCpuMs(CLOCK_THREAD_CPUTIME_ID);
        const auto t0 = Clock::now();
        Harness::pressF6();
        const auto t1 = Clock::now();
        const double gui = processCpuMs(CLOCK_THREAD_CPUTIME_ID) - gui0;
        app->recording = false;
        // The line's figures are shared, so the lock is held while they are read and printed. It
        // is released at the end of the loop body, before the next run resets the line.
        std::lock_guard g(line.lock);
        // At 115200 baud, 11000 bytes up and 520 down need 11520 x 10 x 1000 / 115200 = 1000 ms;
        // with 20 ms of the card's own time the floor is 1020 ms. An F6 of 1071 ms would then
        // print as 1.050x.
        const double floor = double(line.up + line.down) * 10.0 * 1000.0 / baud + line.cardMs;
        std::printf("serial %d %s run %d: F6 %.1f ms, floor %.1f ms (%lld up, %lld down, card %.1f ms) = %.3fx; "
                    "first byte after %.1f ms; %s; bytes %s\n",
                    baud, big ? "big" : "small", run + 1, msSince(t0, t1), floor, line.up, line.down, line.cardMs,
                    msSince(t0, t1) / floor, line.any ? msSince(t0, line.firstByte) : -1.0, qPrintable(card.faults()),
                    line.sent.result().toHex().constData());
        // Adds up the gaps noted by the line, to set the total beside the time before the first
        // byte and after the last reply.
        double turnaround = 0;
        for (const PacedLine::Gap &g : std::as_const(line.gaps))
            turnaround += g.ms;
        std::printf("  before the first byte %.1f ms, turnarounds %.1f ms in %lld, after the last reply %.1f ms; "
                    "GUI thread CPU %.1f ms\n",
                    line.any ? msSince(t0, line.firstByte) : -1.0, turnaround, qint64(line.gaps.size()),
                    msSince(line.lastDelivered, t1), gui);
        // HARNESS_EVENTS=1: the events handled before the first byte and after the last reply.
        for (const auto &h : std::as_const(app->handled)) {
            // An event counts as before if it began ahead of the first byte, and as after if it
            // ended behind the last reply. One that spans the whole send is both and is printed as
            // before. Inside this loop h is an event, not the harness.
            const bool before = line.any && h.start < line.firstByte;
            const bool after = h.end > line.lastDelivered;
            // The key events are left out because the press contains the whole send, and its line
            // would say no more than the F6 time.
            if ((before || after) && msSince(h.start, h.end) > 0.1 && h.type != QEvent::KeyRelease &&
                h.type != QEvent::KeyPress)
                std::printf("  %s: at %6.1f ms %6.2f ms event %d to %s\n", before ? "before the first byte" : "after the last reply",
                            msSince(t0, h.start), msSince(h.start, h.end), h.type, h.receiver.constData());
        }
        if (qEnvironmentVariableIsSet("HARNESS_GAPS"))
            for (const PacedLine::Gap &g : std::as_const(line.gaps))
                std::printf("  gap %.2f ms\n", g.ms);
    }
    return 0;
}

// UDP between the program and the card through a relay that times the program's turnaround.
class UdpRelay {
public:
    // Opens one socket towards the program and one towards the card. The thread is started last,
    // as its loop uses both sockets and the card's address from its first turn.
    UdpRelay(quint16 cardPort)
    {
        m_front = bound("127.0.0.2", 0);
        m_back = bound("127.0.0.2", 0);
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(m_front, reinterpret_cast<sockaddr *>(&a), &len);
        // The front socket was bound to port 0, so the port the system chose is asked for and kept
        // in host byte order for the project file.
        port = ntohs(a.sin_port);
        m_card.sin_family = AF_INET;
        m_card.sin_port = htons(cardPort);
        ::inet_pton(AF_INET, "127.0.0.3", &m_card.sin_addr);
        m_thread = std::thread([this] { loop(); });
    }
    ~UdpRelay()
    {
        // The loop looks at this flag at least every 5 ms when idle. The thread is joined before
        // the sockets are closed, so it cannot poll a descriptor that is gone.
        m_stop = true;
        m_thread.join();
        ::close(m_front);
        ::close(m_back);
    }
    quint16 port = 0;
    // Guards the lists, counters and times below and m_replied, which the relay's thread writes
    // while the GUI thread reads or resets them. port is fixed once the constructor is done and
    // needs no lock.
    std::mutex lock;
    QList<QByteArray> requests;
    QList<double> gapsUs; // each turnaround, before the request it ends in
    // With one reply to each request, gap i lies between reply i and request i + 1; runUdp relies
    // on this to match events to gaps.
    QList<Clock::time_point> replyTimes, requestTimes;
    int exchanges = 0;
    double turnaroundUs = 0; // summed: a reply handed on to the next request
    // The arrival of the first request and the handing on of the latest reply. reset leaves them
    // alone: the next first request and the next reply overwrite them.
    Clock::time_point first{}, last{};
    void reset()
    {
        std::lock_guard g(lock);
        requests.clear();
        gapsUs.clear();
        replyTimes.clear();
        requestTimes.clear();
        exchanges = 0;
        turnaroundUs = 0;
        // Without this the idle time between two runs would be counted as a turnaround of the next
        // run's first request.
        m_replied = false;
    }

    // A UDP socket bound to the given address, with port 0 for one chosen by the system. The
    // caller owns the descriptor and closes it.
    static int bound(const char *ip, quint16 p)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(p);
        ::inet_pton(AF_INET, ip, &a.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        return fd;
    }

private:
    // Passes datagrams both ways and notes when they went by. It forwards first and takes the lock
    // afterwards, so a reader holding the lock does not delay the datagram in hand.
    void loop()
    {
        // Larger than the biggest payload a UDP datagram can have over IPv4 (65507 bytes), so
        // nothing is cut off.
        char buf[65536];
        // Filled in by each request, so replies go to whoever sent last. That lets the raw
        // ping-pong use the same relay after the program, without setting anything up.
        sockaddr_in program{};
        Clock::time_point replied{};
        while (!m_stop) {
            pollfd fds[2] = {{m_front, POLLIN, 0}, {m_back, POLLIN, 0}};
            // The timeout bounds how long a stop goes unnoticed. Nothing ready and a failed poll
            // both lead back to the check of m_stop.
            if (::poll(fds, 2, 5) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                socklen_t len = sizeof program;
                const ssize_t n = ::recvfrom(m_front, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&program), &len);
                // Taken on arrival, before the request is passed on, so the relay's own sending is
                // not charged to the program.
                const auto t = Clock::now();
                if (n > 0) {
                    ::sendto(m_back, buf, size_t(n), 0, reinterpret_cast<sockaddr *>(&m_card), sizeof m_card);
                    std::lock_guard g(lock);
                    // The first request after a reset follows no reply and gives no gap. A reply
                    // handed on at 1000 us and a request arriving at 1180 us give 180 us. A
                    // request repeated without a reply in between is measured from that same last
                    // reply.
                    if (m_replied) {
                        const double gap = std::chrono::duration<double, std::micro>(t - replied).count();
                        turnaroundUs += gap;
                        gapsUs.append(gap);
                    }
                    if (requests.isEmpty())
                        first = t;
                    // A copy, as the buffer is used again for the next datagram.
                    requests.append(QByteArray(buf, n));
                    requestTimes.append(t);
                }
            }
            if (fds[1].revents & POLLIN) {
                const ssize_t n = ::recv(m_back, buf, sizeof buf, 0);
                if (n > 0) {
                    ::sendto(m_front, buf, size_t(n), 0, reinterpret_cast<sockaddr *>(&program), sizeof program);
                    std::lock_guard g(lock);
                    // Read after the reply was sent, so the turnaround starts when the program can
                    // have it.
                    replied = Clock::now();
                    replyTimes.append(replied);
                    last = replied;
                    m_replied = true;
                    ++exchanges;
                }
            }
        }
    }
    int m_front = -1, m_back = -1;
    sockaddr_in m_card{};
    bool m_replied = false;
    // Atomic because the destructor sets it in one thread while the loop reads it in another.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Sends the project by F6 through the relay, then replays the recorded frames from a bare socket
// through the same relay and card. The difference between the two is the program's own share of
// each exchange.
int runUdp(bool big)
{
    // Set before the windows exist, so the program's sockets get a loopback address of their own,
    // apart from the relay's and the card's.
    SystemUdpPort::setBindAddress(*UdpAddress::parse(u"127.0.0.4"_s));
    Harness h;
    CardThread card(big ? 512 : 128, big ? 256 : 32, 1024);
    UdpRelay relay(card.udpPort);
    // The project names the relay's address and port, not the card's, so the program's traffic has
    // to pass through the relay.
    h.open(sendProject(big, u"Communicate=1\nIP=127.0.0.2\nPort="_s + QString::number(relay.port) + u'\n'), SendFiles);
    // Run once beforehand so that the first measured send does not also have to create the data
    // folders.
    MainForm->MakeSendData();
    const int runs = qEnvironmentVariableIsSet("HARNESS_RUNS") ? qEnvironmentVariableIntValue("HARNESS_RUNS") : 3;
    const bool quiet = qEnvironmentVariableIsSet("HARNESS_QUIET");
    auto *app = static_cast<TimedApplication *>(QCoreApplication::instance());
    const bool events = qEnvironmentVariableIsSet("HARNESS_EVENTS");
    for (int run = 0; run < runs; ++run) {
        // Settling comes before the reset, so a datagram sent while the window finishes its events
        // is not counted in the new run.
        Harness::settle();
        relay.reset();
        app->handled.clear();
        app->recording = events;
        const auto t0 = Clock::now();
        Harness::pressF6();
        const auto t1 = Clock::now();
        app->recording = false;
        // With HARNESS_QUIET all runs but the last are sent without a report, and their raw replay
        // is skipped too.
        if (quiet && run + 1 < runs)
            continue;
        QList<QByteArray> frames;
        QList<double> gaps;
        double programUs = 0, programWallUs = 0;
        int n = 0;
        QCryptographicHash digest(QCryptographicHash::Md5);
        {
            // The figures are copied out under the lock, which is then released, so the slow
            // hashing and printing do not hold up the relay.
            std::lock_guard g(relay.lock);
            frames = relay.requests;
            gaps = relay.gapsUs;
            n = relay.exchanges;
            // n exchanges have n - 1 turnarounds between them: 5 exchanges with 2000 us in all
            // give 500 us each. max keeps a single exchange from dividing by 0.
            programUs = relay.turnaroundUs / std::max(1, n - 1);
            // From the first request to the last reply, so it includes the card's and the relay's
            // time: 10 exchanges in 5000 us give 500 us each.
            programWallUs = std::chrono::duration<double, std::micro>(relay.last - relay.first).count() / n;
        }
        // Hashed in the order they were sent, so two runs match only if the same bytes went out in
        // the same order.
        for (const QByteArray &f : frames)
            digest.addData(f);
        if (qEnvironmentVariableIsSet("HARNESS_GAPS")) {
            QList<Clock::time_point> replies, requests;
            {
                std::lock_guard g(relay.lock);
                replies = relay.replyTimes;
                requests = relay.requestTimes;
            }
            // The work done before anything is sent belongs to no gap, so the events that began
            // ahead of the first request are listed apart.
            if (!requests.isEmpty())
                for (const auto &h : std::as_const(app->handled))
                    if (h.start < requests.first() && msSince(h.start, h.end) > 0.1 && h.type != QEvent::KeyRelease)
                        std::printf("  before the first request: %6.0f us event %d to %s\n",
                                    msSince(h.start, h.end) * 1000, h.type, h.receiver.constData());
            for (qsizetype i = 0; i < gaps.size(); ++i) {
                // Gap i ends in request i + 1, hence the shift. At most the first 20 bytes of the
                // frame are printed, fewer if a zero byte comes earlier.
                std::printf("  gap %6.0f us before %.20s (%lld bytes)\n", gaps.at(i), frames.at(i + 1).constData(),
                            qint64(frames.at(i + 1).size()));
                // The events handled within the gap (or begun in it).
                if (i < replies.size() && i + 1 < requests.size())
                    for (const auto &h : std::as_const(app->handled))
                        if (h.end > replies.at(i) && h.start < requests.at(i + 1) && msSince(h.start, h.end) > 0.01)
                            std::printf("      %6.0f us event %d to %s\n", msSince(h.start, h.end) * 1000, h.type,
                                        h.receiver.constData());
            }
        }
        // A copy is sorted, as gaps has to keep its order to match the frames.
        QList<double> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        // The upper of the two middle values for an even count: of 4 gaps the third smallest.
        // Beside the mean it shows whether a few long gaps make up most of the time.
        const double median = sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
        // The same frames, sent and answered as fast as a bare socket can.
        relay.reset();
        const int client = UdpRelay::bound("127.0.0.5", 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(relay.port);
        ::inet_pton(AF_INET, "127.0.0.2", &to.sin_addr);
        char buf[65536];
        const auto r0 = Clock::now();
        // One frame at a time, waiting for the answer before the next, as in an exchange with the
        // program. A missing answer costs a second and the replay goes on.
        for (const QByteArray &f : frames) {
            ::sendto(client, f.constData(), size_t(f.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
            pollfd pfd{client, POLLIN, 0};
            if (::poll(&pfd, 1, 1000) > 0)
                ::recv(client, buf, sizeof buf, 0);
        }
        const auto r1 = Clock::now();
        ::close(client);
        double rawUs = 0;
        {
            std::lock_guard g(relay.lock);
            // Worked out like programUs from the relay's own times, so the two turnarounds can be
            // compared directly.
            rawUs = relay.turnaroundUs / std::max(1, relay.exchanges - 1);
        }
        // Timed at the client, from before the first frame to after the last answer, and shared
        // among the frames.
        const double rawWallUs = std::chrono::duration<double, std::micro>(r1 - r0).count() / frames.size();
        // The card's packets and faults are asked for after the replay, so they take in the
        // replayed frames as well as those the program sent.
        std::printf("udp %s run %d: F6 %.1f ms, %d exchanges; per exchange: program %.0f us vs raw ping-pong %.0f us "
                    "(+%.0f us); turnaround program %.0f us (median %.0f, longest %.0f) vs raw %.0f us; %s; bytes %s\n",
                    big ? "big" : "small", run + 1, msSince(t0, t1), n, programWallUs, rawWallUs,
                    programWallUs - rawWallUs, programUs, median, sorted.isEmpty() ? 0 : sorted.last(), rawUs,
                    qPrintable(card.faults()), digest.result().toHex().constData());
    }
    return 0;
}

} // namespace

// Picks the mode from the first argument and returns what it returns.
int main(int argc, char **argv)
{
    // Has to exist before any window is made, and has to be this class, as the serial and UDP runs
    // cast the application to it.
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Empty when no argument was given, which matches no mode and ends at the usage text.
    const QString mode = args.value(1);
    // Defaults are 20 screens, which make 20 x 8 x 8 = 1280 areas, and -1 workers, which leaves
    // the form's own number.
    if (mode == u"pass"_s)
        return runPass(args.value(2, u"20"_s).toInt(), args.value(3, u"-1"_s).toInt());
    // Anything other than big, or nothing at all, means the small project; the UDP mode does the
    // same.
    if (mode == u"serial"_s)
        return runSerial(args.value(2, u"115200"_s).toInt(), args.value(3) == u"big"_s);
    if (mode == u"udp"_s)
        return runUdp(args.value(2) == u"big"_s);
    std::fprintf(stderr,
                 "usage: harness_send_window pass <screens> [workers] | serial <baud> small|big | udp small|big\n");
    // Tells a wrong call apart from a finished run, which returns 0.
    return 2;
}
