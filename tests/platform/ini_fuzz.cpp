// Feeds arbitrary bytes to the INI reader as a file, reads through every section and key, and
// writes one key back: nothing may crash or hang, the key written reads back, and every other
// section keeps its keys and values, as a fresh reader of the file sees them (checked, aborting
// on a difference). Then one section is renamed, with the same check for the sections it leaves.
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each section outside `skip` (compared as the reader compares names) with its lines, in order.
QList<QPair<QString, QStringList>> contentOutside(const QString &path, const QStringList &skip)
{
    const IniFile ini(path);
    QList<QPair<QString, QStringList>> out;
    for (const QString &s : ini.readSections()) {
        bool skipped = false;
        for (const QString &name : skip)
            skipped = skipped || s.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        if (!skipped)
            out.append({s, ini.readSectionValues(s)});
    }
    return out;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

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
    const auto before = contentOutside(path, {u"fuzz"_s});
    try {
        ini.writeString(u"fuzz"_s, u"key"_s, u"value"_s);
    } catch (...) {
        return 0;
    }
    check(IniFile(path).readString(u"fuzz"_s, u"key"_s, {}) == u"value"_s);
    check(contentOutside(path, {u"fuzz"_s}) == before);

    if (sections.isEmpty())
        return 0;
    const QStringList untouched = {u"fuzz"_s, u"moved"_s, sections.first()};
    const auto beforeRename = contentOutside(path, untouched);
    try {
        ini.renameSection(sections.first(), u"moved"_s);
    } catch (...) {
        return 0;
    }
    check(contentOutside(path, untouched) == beforeRename);
    return 0;
}
