// Deleting screen 1 of a project of 20 screens x 8 programs x 8 areas: every later section moves,
// end to end on a project folder in a temporary directory.

#include "model/projectedit.h"
#include "model/projectfile.h"
#include "model/renumber.h"
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace {

// These give 1,280 areas. Half of them, the odd-numbered ones, name a title file, which makes 640
// files to create for each run.
constexpr int Screens = 20;
constexpr int Programs = 8;
constexpr int Areas = 8;

// Writes the project once; every run copies it to a fresh folder.
QByteArray projectBytes(const QString &folder, QStringList *lines)
{
    // Besides the file's bytes, the caller gets one entry per program in lines, 160 in all. They
    // are appended, so the list has to come in empty.
    IniFile ini(QDir(folder).filePath(u"Project.ini"_s));
    IniFile::Batch batch(ini);
    ini.writeInteger(u"scrnum"_s, u"scrnum"_s, Screens);
    for (int s = 1; s <= Screens; ++s) {
        ini.writeString(ScrSection(s), u"name"_s, u"屏幕"_s + QString::number(s));
        ini.writeInteger(ScrSection(s), u"ScrWidth"_s, 256);
        ini.writeInteger(ScrSection(s), u"ScrHeigth"_s, 64);
        ini.writeInteger(ScrSection(s), u"actnum"_s, Programs);
        for (int p = 1; p <= Programs; ++p) {
            ini.writeString(ActSection(s, p), u"name"_s, u"节目"_s + QString::number(p));
            ini.writeInteger(ActSection(s, p), u"Dnum"_s, Areas);
            lines->append(u"8,7,6,5,4,3,2,1"_s);
            for (int a = 1; a <= Areas; ++a) {
                const QString area = AreaSection(s, p, a);
                // Odd areas get type 5 and, below, a title file name under dir; even areas get
                // type 6 and no file. The loop that creates the files in DeleteFirstScreen steps
                // over the same odd numbers, and the two must stay in line.
                ini.writeInteger(area, u"type"_s, a % 2 ? 5 : 6);
                ini.writeString(area, u"name"_s, u"区域"_s + QString::number(a));
                for (const QString &key : {u"left"_s, u"top"_s, u"with"_s, u"heigth"_s})
                    ini.writeInteger(area, key, 16);
                if (a % 2)
                    ini.writeString(area, u"dir"_s, ProjectEdit::titleFileName(s, p, a));
            }
        }
    }
    // Ends the batch before the file is opened below, because the bytes are read back from disk
    // and have to hold all the keys.
    batch.end();
    QFile f(ini.fileName());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void DeleteFirstScreen(benchmark::State &state)
{
    QTemporaryDir seed;
    QStringList seedLines;
    const QByteArray bytes = projectBytes(seed.path(), &seedLines);
    for (auto _ : state) {
        // The set-up is kept off the clock. Deleting a screen changes the project, so each run
        // needs its own folder with the full 20 screens.
        state.PauseTiming();
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(u"File"_s);
        QFile f(QDir(dir.path()).filePath(u"Project.ini"_s));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // Closing flushes QFile's buffer, so that the IniFile opened later on the same path finds
        // the whole project.
        f.close();
        // The title files of every screen, so that the renames run too.
        for (int s = 1; s <= Screens; ++s)
            for (int p = 1; p <= Programs; ++p)
                for (int a = 1; a <= Areas; a += 2) {
                    QFile t(QDir(dir.path()).filePath(u"File/"_s + ProjectEdit::titleFileName(s, p, a)));
                    // Opening for writing is enough to create an empty file, and the destructor
                    // closes it at the end of each pass.
                    t.open(QIODevice::WriteOnly);
                }
        // A new copy for each run, so that changes made to the list by one deletion do not reach
        // the next.
        QStringList lines = seedLines;
        state.ResumeTiming();

        // Made after the clock resumes, so that loading the project counts as part of the
        // deletion.
        IniFile ini(f.fileName());
        const Renumber::Result result = Renumber::deleteScreen(ini, lines, dir.path(), 1);
        benchmark::DoNotOptimize(result.done);
    }
}
BENCHMARK(DeleteFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace
