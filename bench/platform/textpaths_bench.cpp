// The two costs under a screen delete of a large project: finding a stored file name that does
// not exist in a folder of many files, and converting short texts (keys and values) to and from
// GBK.

#include "platform/gbk.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A "File" folder as a 20 x 8 x 8 project has it: a title file for every other area.
void ResolveMissingName(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"File"_s);
    for (int i = 0; i < 640; ++i) {
        QFile f(dir.path() + u"/File/字幕"_s + QString::number(i) + u".rtf"_s);
        f.open(QIODevice::WriteOnly);
    }
    const QString folder = dir.path() + u"/File"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(Paths::resolve(folder, u"字幕999.rtf"_s));
}
BENCHMARK(ResolveMissingName)->Unit(benchmark::kMicrosecond);

void ResolveExistingName(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"File"_s);
    for (int i = 0; i < 640; ++i) {
        QFile f(dir.path() + u"/File/字幕"_s + QString::number(i) + u".rtf"_s);
        f.open(QIODevice::WriteOnly);
    }
    const QString folder = dir.path() + u"/File"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(Paths::resolve(folder, u"字幕321.rtf"_s));
}
BENCHMARK(ResolveExistingName)->Unit(benchmark::kMicrosecond);

void EncodeShortText(benchmark::State &state)
{
    const QString text = u"Scr12j3t4 name=区域4"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(Gbk::encode(text));
}
BENCHMARK(EncodeShortText);

void DecodeShortText(benchmark::State &state)
{
    const QByteArray bytes = Gbk::encode(u"Scr12j3t4 name=区域4"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(Gbk::decode(bytes));
}
BENCHMARK(DecodeShortText);

} // namespace
