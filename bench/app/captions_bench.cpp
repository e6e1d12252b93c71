// Start-up in the process: the 35 windows created, the main window shown (the language applied to
// every window, the project opened) and destroyed again; and the language alone. Windows run on
// the offscreen platform, in a copy of the program folder with a 20 x 8 x 8 project.

#include "app/startup.h"
#include "app/tmainform.h"
#include "model/projectedit.h"
#include "model/projectfile.h"
#include "platform/appdirs.h"
#include "platform/inifile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace {

// Copies the files under `from` into the same relative places under `to`. Directories are created
// only as files need them, so empty ones are not carried over, and a target that already exists is
// kept, because QFile::copy does not overwrite.
void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The prefix is cut by length and the separator stays: with `from` as /stage,
        // /stage/lang/a.ini leaves /lang/a.ini to append to `to`.
        const QString target = to + file.mid(from.size());
        // QFile::copy fails when the target's directory does not exist.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// Screens, programs and areas are numbered from 1, and each level's count is stored in its
// parent's section. path.ini is then pointed at the new project.
void writeProject(const QString &folder, int screens, int programs, int areas)
{
    const QString project = QDir(folder).filePath(u"Project"_s);
    QDir().mkpath(project + u"/File"_s);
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
                // Odd areas are titles and even ones times: 20 x 8 x 8 gives 1280 areas, 640 of
                // each type.
                ini.writeInteger(area, u"type"_s, a % 2 ? TitleArea : TimeArea);
                ini.writeString(area, u"name"_s, u"区域"_s + QString::number(a));
                ini.writeInteger(area, u"with"_s, 64);
                ini.writeInteger(area, u"heigth"_s, 32);
                if (a % 2)
                    ini.writeString(area, u"dir"_s, ProjectEdit::titleFileName(s, p, a));
            }
        }
    }
    batch.end();
    IniFile path(QDir(folder).filePath(u"path.ini"_s));
    path.writeString(u"Path"_s, u"path"_s, project + u"/Project.ini"_s);
}

// The application and the program folder, made once for all runs.
void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Qt picks the platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, hence the statics.
    static int argc = 1;
    static char name[] = "bench_captions";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    static QTemporaryDir folder;
    copyFolder(QStringLiteral(QUOR_STAGE_DIR), folder.path());
    // Runs after the copy, since a path.ini already in place would stop the copy of a shipped one.
    writeProject(folder.path(), 20, 8, 8);
    AppDirs::setCurrent(AppDirs(folder.path()));
}

void StartWindows(benchmark::State &state)
{
    setUp();
    for (auto _ : state) {
        Startup::createWindows();
        MainForm->show();
        // Events queued by the show are handled inside the timed part.
        QCoreApplication::processEvents();
        state.PauseTiming();
        Startup::destroyWindows();
        // Drained while the clock is stopped, so leftovers of the teardown are not charged to the
        // next start.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(StartWindows)->Unit(benchmark::kMillisecond)->Iterations(10);

void ApplyLanguage(benchmark::State &state)
{
    setUp();
    // One set of windows serves all iterations, so their creation and first show stay outside the
    // measured loop.
    Startup::createWindows();
    MainForm->show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        MainForm->ApplyLanguage();
    Startup::destroyWindows();
}
BENCHMARK(ApplyLanguage)->Unit(benchmark::kMillisecond);

} // namespace
