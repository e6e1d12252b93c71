// Writes round after round of keys into an INI file until it is killed. Round r writes the value
// "r" to keys k0..k39 of sections A and B, batch and single writes alternating.
#include "platform/inifile.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    IniFile ini(QString::fromLocal8Bit(argv[1]));
    for (int round = 1;; ++round) {
        const QString value = QString::number(round);
        if (round % 2) {
            IniFile::Batch batch(ini);
            for (int k = 0; k < 40; ++k)
                ini.writeString(u"A"_s, u"k"_s + QString::number(k), value);
            batch.end();
        } else {
            for (int k = 0; k < 40; ++k)
                ini.writeString(u"B"_s, u"k"_s + QString::number(k), value);
        }
        if (round == 1) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
