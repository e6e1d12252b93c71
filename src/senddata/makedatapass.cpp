#include "senddata/makedatapass.h"

#include "areas/clock/cartoonclip.h"

#include "areas/text/textpagerenderer.h"
#include "areas/text/titlerenderer.h"
#include "model/projectfile.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/scratchfiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace {

void makeFolder(const QString &path, const QString &level)
{
    if (QDir(path).exists())
        return;
    if (!QDir().mkpath(path))
        throw CreateDirError(level);
}

// The pictures in an area folder before its renderer runs; when it has run (or failed), those it
// did not write again are removed. Each is first made one byte shorter (no block of it is freed):
// one written again has its own length or another modification time, never both of the marked
// picture's (a bitmap's length is 2 more than a multiple of 4).
class LeftPictures {
public:
    explicit LeftPictures(const QString &folder) : m_folder(folder)
    {
        for (const QString &name : m_folder.entryList({u"*.bmp"_s}, QDir::Files)) {
            const Stamp found = stampOf(name);
            if (found.size > 0)
                QFile::resize(m_folder.filePath(name), found.size - 1);
            m_before.insert(name, stampOf(name));
        }
    }
    ~LeftPictures()
    {
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
            if (stampOf(it.key()) == *it)
                m_folder.remove(it.key());
    }
    LeftPictures(const LeftPictures &) = delete;
    LeftPictures &operator=(const LeftPictures &) = delete;

private:
    struct Stamp {
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stampOf(const QString &name) const
    {
        struct stat st {};
        if (::stat(QFile::encodeName(m_folder.filePath(name)).constData(), &st) != 0)
            return {};
        return {quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    }

    QDir m_folder;
    QHash<QString, Stamp> m_before;
};

QString screenFolder(const QString &projectFolder, int s)
{
    return projectFolder + ImageFolder + u"/Screen"_s + QString::number(s);
}

QString programFolder(const QString &screenDir, int p)
{
    return screenDir + u"/Act"_s + QString::number(p);
}

// An area's folder and its frames anew.
void makeArea(const QHash<int, MakeDataPass::Renderer> &renderers, const QString &areaDir, const QString &section,
              int type)
{
    makeFolder(areaDir, u"Area"_s);
    // The pictures left there go when the renderer has not written them again (frames written
    // again are written over in place, which is much cheaper than removing them first).
    const LeftPictures left(areaDir);
    const auto renderer = renderers.constFind(type);
    if (renderer != renderers.constEnd() && !(*renderer)(areaDir + u'/', section))
        throw UserError(u"Unable to write to "_s + QDir::toNativeSeparators(areaDir));
}

// A piece of the pass a worker makes: a screen's folder, a program's, or an area's folder and
// frames (with the folders above it).
struct Piece {
    int screen = 0;
    int program = 0; // 0: the screen's folder alone
    int area = 0;    // 0: the folders alone
    int type = 0;
    int steps = 0; // the progress it stands for
};

// Worker threads taking the pieces handed to them, in the order handed. Each keeps a scope of
// scratch files and the widths its fonts measured while it lives.
class PieceWorkers {
public:
    PieceWorkers(int count, std::function<void(size_t)> work) : m_work(std::move(work))
    {
        for (int i = 0; i < count; ++i) {
            m_threads.push_back(QThread::create([this] { loop(); }));
            m_threads.back()->setObjectName(QString::fromLatin1(MakeDataPass::ThreadName)); // as the system lists it
            m_threads.back()->start();
        }
    }
    ~PieceWorkers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_wake.notify_all();
        for (QThread *t : m_threads) {
            t->wait();
            delete t;
        }
    }
    PieceWorkers(const PieceWorkers &) = delete;
    PieceWorkers &operator=(const PieceWorkers &) = delete;

    void hand(size_t piece)
    {
        {
            std::lock_guard lock(m_mutex);
            m_todo.push_back(piece);
        }
        m_wake.notify_one();
    }

private:
    void loop()
    {
        const ScratchFiles scratch;
        const FontMetricsProvider keepWidths;
        for (;;) {
            size_t piece = 0;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_closed || !m_todo.empty(); });
                if (m_todo.empty())
                    return;
                piece = m_todo.front();
                m_todo.pop_front();
            }
            m_work(piece);
        }
    }

    std::function<void(size_t)> m_work;
    std::vector<QThread *> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<size_t> m_todo;
    bool m_closed = false;
};

} // namespace

QHash<int, MakeDataPass::Renderer> MakeDataPass::standardRenderers(IniFile &project, const QString &projectFolder)
{
    QHash<int, Renderer> table;
    table.insert(2, [&project, projectFolder](const QString &prefix, const QString &section) {
        return RenderTextAreaPages(RenderContext{project, projectFolder}, prefix, section);
    });
    table.insert(5, [&project, projectFolder](const QString &prefix, const QString &section) {
        return RenderTitleArea(RenderContext{project, projectFolder}, prefix, section);
    });
    // An animation's frames; a clip that gives none leaves no files, which is no failure.
    table.insert(11, [&project](const QString &prefix, const QString &section) {
        Cartoon::RenderCartoonFrames(project, prefix, section);
        return true;
    });
    return table;
}

int MakeDataPass::framedAreaCount(const IniFile &project)
{
    int count = 0;
    const int screens = screenCount(project);
    for (int s = 1; s <= screens; ++s) {
        const int programs = programCount(project, s);
        for (int p = 1; p <= programs; ++p) {
            const int areas = areaCount(project, s, p);
            for (int a = 1; a <= areas; ++a)
                count += rendersType(project.readInteger(AreaSection(s, p, a), ProjectKeys::Type, 0)) ? 1 : 0;
        }
    }
    return count;
}

bool MakeDataPass::run(const IniFile &project, const QString &projectFolder, int position, int maximum)
{
    return workers > 0 ? runOnWorkers(project, projectFolder, position, maximum)
                       : runHere(project, projectFolder, position, maximum);
}

bool MakeDataPass::runHere(const IniFile &project, const QString &projectFolder, int position, int maximum)
{
    // The frames are made again before every send: written without a sync each.
    const ScratchFiles scratch;
    const auto step = [&](int n) {
        position += n;
        if (progress)
            progress(position, maximum);
        return !keepGoing || keepGoing();
    };
    if (!step(1))
        return false;
    const int screens = screenCount(project);
    for (int s = 1; s <= screens; ++s) {
        screen = s;
        program = 0;
        const int programs = programCount(project, s);
        const QString screenDir = screenFolder(projectFolder, s);
        makeFolder(screenDir, u"Screen"_s);
        for (int p = 1; p <= programs; ++p) {
            program = p;
            const QString actDir = programFolder(screenDir, p);
            makeFolder(actDir, u"Act"_s);
            const int areas = areaCount(project, s, p);
            maximum += areas * 10;
            for (int a = 1; a <= areas; ++a) {
                if (!step(5))
                    return false;
                const int type = project.readInteger(AreaSection(s, p, a), ProjectKeys::Type, 0);
                if (rendersType(type))
                    makeArea(renderers, actDir + u"/Area"_s + QString::number(a), AreaSection(s, p, a), type);
                if (!step(5))
                    return false;
            }
        }
    }
    if (progress)
        progress(maximum, maximum);
    return true;
}

bool MakeDataPass::runOnWorkers(const IniFile &project, const QString &projectFolder, int position, int maximum)
{
    // The pieces in the pass's order; the progress of an area that gets no frames goes with
    // another piece of its program.
    std::vector<Piece> pieces;
    const int screens = screenCount(project);
    for (int s = 1; s <= screens; ++s) {
        const int programs = programCount(project, s);
        if (programs < 1)
            pieces.push_back({s, 0, 0, 0, 0});
        for (int p = 1; p <= programs; ++p) {
            const int areas = areaCount(project, s, p);
            maximum += areas * 10;
            pieces.push_back({s, p, 0, 0, 0});
            for (int a = 1; a <= areas; ++a) {
                const int type = project.readInteger(AreaSection(s, p, a), ProjectKeys::Type, 0);
                if (rendersType(type)) {
                    int carried = 0;
                    if (pieces.back().area == 0) { // the area makes its program's folder
                        carried = pieces.back().steps;
                        pieces.pop_back();
                    }
                    pieces.push_back({s, p, a, type, carried});
                }
                pieces.back().steps += 10;
            }
        }
    }

    position += 1;
    if (progress)
        progress(position, maximum);
    if (keepGoing && !keepGoing())
        return false;

    std::vector<std::exception_ptr> errors(pieces.size());
    size_t next = 0;
    int handedOut = 0;
    bool stopped = false;
    QObject context; // on this thread: where the workers report
    QEventLoop loop;
    std::function<void()> handOut;
    // Pieces done and not yet seen here. A worker wakes this thread only when none is waiting
    // already: one event for many pieces, so the event loop is never flooded (paints and timers
    // keep their turns).
    std::mutex doneMutex;
    std::vector<std::pair<size_t, std::exception_ptr>> done;
    bool wakeSent = false;
    const auto takeDone = [&] {
        std::vector<std::pair<size_t, std::exception_ptr>> seen;
        {
            std::lock_guard lock(doneMutex);
            seen.swap(done);
            wakeSent = false;
        }
        bool moved = false;
        for (const auto &[i, error] : seen) {
            --handedOut;
            errors[i] = error;
            if (error) {
                stopped = true; // the pieces handed out finish; no more are begun
            } else {
                position += pieces[i].steps;
                moved = true;
            }
        }
        if (moved && progress)
            progress(position, maximum);
        // More pieces after the events already waiting: a close of the pass's window among them
        // stops the pass before the next piece is begun.
        QMetaObject::invokeMethod(
            &context, [&] { handOut(); }, Qt::QueuedConnection);
    };
    const auto work = [&](size_t i) {
        std::exception_ptr error;
        try {
            const Piece &piece = pieces[i];
            const QString screenDir = screenFolder(projectFolder, piece.screen);
            makeFolder(screenDir, u"Screen"_s);
            if (piece.program > 0) {
                const QString actDir = programFolder(screenDir, piece.program);
                makeFolder(actDir, u"Act"_s);
                if (piece.area > 0)
                    makeArea(renderers, actDir + u"/Area"_s + QString::number(piece.area),
                             AreaSection(piece.screen, piece.program, piece.area), piece.type);
            }
        } catch (...) {
            error = std::current_exception();
        }
        bool wake = false;
        {
            std::lock_guard lock(doneMutex);
            done.emplace_back(i, error);
            wake = !std::exchange(wakeSent, true);
        }
        if (wake)
            QMetaObject::invokeMethod(&context, takeDone, Qt::QueuedConnection);
    };
    // A few pieces ahead of each worker, so none waits for this thread between two.
    const int ahead = 2 * workers;
    PieceWorkers threads(workers, work);
    handOut = [&] {
        stopped = stopped || (keepGoing && !keepGoing());
        while (!stopped && handedOut < ahead && next < pieces.size()) {
            threads.hand(next++);
            ++handedOut;
        }
        if (handedOut == 0)
            loop.quit();
    };
    handOut();
    if (handedOut > 0)
        loop.exec();

    for (size_t i = 0; i < pieces.size(); ++i)
        if (errors[i]) {
            screen = pieces[i].screen;
            program = pieces[i].program;
            std::rethrow_exception(errors[i]);
        }
    if (next < pieces.size())
        return false;
    if (progress)
        progress(maximum, maximum);
    return true;
}
