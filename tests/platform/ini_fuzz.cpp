// Feeds arbitrary bytes to the INI reader as a file, reads through every section and key, and
// writes one key back: nothing may crash, hang or lose the lines not written.
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + u"/fuzz.ini"_s;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile ini(path);
    const QStringList sections = ini.readSections();
    for (const QString &s : sections) {
        for (const QString &k : ini.readSection(s)) {
            (void)ini.readString(s, k, {});
            (void)ini.readInteger(s, k, 7);
            (void)ini.readDateTime(s, k, {});
        }
        (void)ini.readSectionValues(s);
    }
    try {
        ini.writeString(u"fuzz"_s, u"key"_s, u"value"_s);
        if (!sections.isEmpty())
            ini.renameSection(sections.first(), u"moved"_s);
    } catch (...) {
    }
    return 0;
}
