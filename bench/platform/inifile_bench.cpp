// The INI store on project-sized files: one write into a file of 5,000 keys, a batch that moves
// a 40-key section, reading 1,000 keys.
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// 125 sections of 40 keys: about the size of a full project.
void fill(IniFile &ini)
{
    IniFile::Batch batch(ini);
    for (int s = 0; s < 125; ++s)
        for (int k = 0; k < 40; ++k)
            ini.writeString(u"Scr1j%1t%2"_s.arg(s / 8 + 1).arg(s % 8 + 1), u"key%1"_s.arg(k), u"宋体/11/0/0/0/0/0/0"_s);
    batch.end();
}

void BM_WriteOneKeyIn5000(benchmark::State &state)
{
    QTemporaryDir dir;
    IniFile ini(dir.path() + u"/Project.ini"_s);
    fill(ini);
    int i = 0;
    for (auto _ : state)
        ini.writeInteger(u"Scr1j5t3"_s, u"left"_s, ++i);
}
BENCHMARK(BM_WriteOneKeyIn5000)->Unit(benchmark::kMicrosecond);

// The floor for the case above: the same bytes written to a temporary file, synced and renamed
// over the file, as every write-through does.
void BM_PlainSaveOf5000KeyFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/Project.ini"_s;
    {
        IniFile ini(path);
        fill(ini);
    }
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    for (auto _ : state) {
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
    }
}
BENCHMARK(BM_PlainSaveOf5000KeyFile)->Unit(benchmark::kMicrosecond);

void BM_BatchMove40KeySection(benchmark::State &state)
{
    QTemporaryDir dir;
    IniFile ini(dir.path() + u"/Project.ini"_s);
    fill(ini);
    bool flip = false;
    for (auto _ : state) {
        IniFile::Batch batch(ini);
        const QString from = flip ? u"Scr9j1t1"_s : u"Scr1j1t1"_s;
        const QString to = flip ? u"Scr1j1t1"_s : u"Scr9j1t1"_s;
        // Key by key, as renumbering lists and writes a section, then erases the old one.
        for (const QString &line : ini.readSectionValues(from)) {
            const qsizetype eq = line.indexOf(u'=');
            ini.writeString(to, line.left(eq), line.mid(eq + 1));
        }
        ini.eraseSection(from);
        batch.end();
        flip = !flip;
    }
}
BENCHMARK(BM_BatchMove40KeySection)->Unit(benchmark::kMicrosecond);

void BM_Read1000Keys(benchmark::State &state)
{
    QTemporaryDir dir;
    IniFile ini(dir.path() + u"/Project.ini"_s);
    fill(ini);
    for (auto _ : state) {
        int n = 0;
        for (int s = 0; s < 25; ++s)
            for (int k = 0; k < 40; ++k)
                n += ini.readString(u"Scr1j%1t%2"_s.arg(s / 8 + 1).arg(s % 8 + 1), u"key%1"_s.arg(k), {}).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Read1000Keys)->Unit(benchmark::kMicrosecond);

// Renumbering: in a file of 3,000 sections the first is erased and every other one renamed one
// number down (moved to the end of the file), in one batch written once.
void BM_RenumberThousandsOfSections(benchmark::State &state)
{
    constexpr int Sections = 3000;
    QTemporaryDir dir;
    const QString seed = dir.path() + u"/Seed.ini"_s;
    {
        IniFile ini(seed);
        IniFile::Batch batch(ini);
        for (int s = 1; s <= Sections; ++s)
            for (int k = 0; k < 6; ++k)
                ini.writeInteger(u"Sec%1"_s.arg(s), u"key%1"_s.arg(k), k);
        batch.end();
    }
    const QString file = dir.path() + u"/Project.ini"_s;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::copy(seed, file);
        IniFile ini(file);
        ini.sectionExists(u"Sec1"_s); // read before the clock runs
        state.ResumeTiming();
        IniFile::Batch batch(ini);
        ini.eraseSection(u"Sec1"_s);
        for (int s = 2; s <= Sections; ++s)
            ini.renameSection(u"Sec%1"_s.arg(s), u"Sec%1"_s.arg(s - 1));
        batch.end();
    }
}
BENCHMARK(BM_RenumberThousandsOfSections)->Unit(benchmark::kMillisecond);

} // namespace
