/*
 * Builds the section names of the project file and reads its counters and sizes so that damaged
 * values stay within limits. Names nest, each level adding a letter and a number to its parent, as
 * in "Scr1j2t3n4". Counters go through presentCount, which asks whether the section of a record
 * exists; sizes are clamped. Nothing is cached or written here, so each call reflects what the
 * IniFile holds at that moment.
 */
#include "model/projectfile.h"

#include "platform/inifile.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ProjectFile {

QString ScrSection(int s)
{
    return u"Scr"_s + QString::number(s);
}

QString ActSection(int s, int p)
{
    return ScrSection(s) + u'j' + QString::number(p);
}

QString AreaSection(int s, int p, int a)
{
    return ActSection(s, p) + u't' + QString::number(a);
}

QString PageSection(int s, int p, int a, int k)
{
    return AreaSection(s, p, a) + u'n' + QString::number(k);
}

QString ScrScanSection(int s)
{
    return u"Scan"_s + QString::number(s);
}

QString GroupSection(int g)
{
    return u"group"_s + QString::number(g);
}

bool parseAreaSection(const QString &name, int *s, int *p, int *a)
{
    // At most nine digits per number keep toInt within int. Zero and leading zeros are refused, so
    // "Scr01j1t1" does not match.
    static const QRegularExpression re(u"^scr([1-9][0-9]{0,8})j([1-9][0-9]{0,8})t([1-9][0-9]{0,8})$"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return false;
    // Callers may pass null for numbers they do not need; without a match none of the three is
    // touched.
    if (s)
        *s = m.captured(1).toInt();
    if (p)
        *p = m.captured(2).toInt();
    if (a)
        *a = m.captured(3).toInt();
    return true;
}

namespace {

// A counter cut to the records present: `exists(n)` tells whether record n has its section.
template <typename Exists> int presentCount(int stored, int limit, Exists exists)
{
    // With limit 8, a stored 20 or -1 starts the search at 8, while a stored 3 starts at 3, so
    // records above a plausible counter are not looked for.
    int n = stored >= 0 && stored <= limit ? stored : limit;
    // Tests the highest record first and stops at the first hit: a stored 3 stays 3 when section 3
    // exists, even if section 2 is absent, and becomes 2 when 3 is absent but 2 exists.
    while (n > 0 && !exists(n))
        --n;
    return n;
}

} // namespace

int screenCount(const IniFile &ini)
{
    return presentCount(ini.readInteger(ProjectSections::ScrNum, ProjectKeys::ScrNum, 0), MaxScreensRead,
                        [&](int s) { return ini.sectionExists(ScrSection(s)); });
}

QSize screenWindowSize(const IniFile &ini, int s)
{
    return {screenExtent(ini, s, ProjectKeys::ScrWidth, 512), screenExtent(ini, s, ProjectKeys::ScrHeigth, 256)};
}

int screenExtent(const IniFile &ini, int s, const QString &key, int def)
{
    // Zero or negative sizes become 8, so callers can divide by the result.
    return boundedPixels(ini.readInteger(ScrSection(s), key, def));
}

int borderExtent(const IniFile &ini, const QString &actSection, const QString &key)
{
    return std::clamp(ini.readInteger(actSection, key, 0), 0, MaxPixels);
}

int programCount(const IniFile &ini, int s)
{
    return presentCount(ini.readInteger(ScrSection(s), ProjectKeys::ActNum, 0), MaxPrograms,
                        [&](int p) { return ini.sectionExists(ActSection(s, p)); });
}

int areaCount(const IniFile &ini, int s, int p)
{
    return areaCount(ini, ActSection(s, p));
}

int areaCount(const IniFile &ini, const QString &actSection)
{
    // The name is built as AreaSection builds it; the two must stay alike or areas would no longer
    // be counted.
    return presentCount(ini.readInteger(actSection, ProjectKeys::DNum, 0), MaxAreas,
                        [&](int a) { return ini.sectionExists(actSection + u't' + QString::number(a)); });
}

int pageCount(const IniFile &ini, int s, int p, int a)
{
    return pageCount(ini, AreaSection(s, p, a));
}

int pageCount(const IniFile &ini, const QString &areaSection)
{
    return presentCount(ini.readInteger(areaSection, ProjectKeys::NNum, 0), MaxPagesRead,
                        [&](int k) { return ini.sectionExists(areaSection + u'n' + QString::number(k)); });
}

int areaPosition(const IniFile &ini, const QString &areaSection, const QString &key, int def)
{
    // The default passes through the clamp as well. With position and size each at most 4096, an
    // edge sum reaches 8192 at most.
    return std::clamp(ini.readInteger(areaSection, key, def), -MaxPixels, MaxPixels);
}

int areaExtent(const IniFile &ini, const QString &areaSection, const QString &key, int def)
{
    return std::clamp(ini.readInteger(areaSection, key, def), 0, MaxPixels);
}

QRect areaRect(const IniFile &ini, const QString &areaSection, int defaultWidth, int defaultHeight)
{
    // Take sizes from width() and height(): QRect's right() is left + width - 1, so left 0 and
    // width 64 give 63, not the edge 64.
    return QRect(areaPosition(ini, areaSection, ProjectKeys::Left, 0),
                 areaPosition(ini, areaSection, ProjectKeys::Top, 0),
                 areaExtent(ini, areaSection, ProjectKeys::With, defaultWidth),
                 areaExtent(ini, areaSection, ProjectKeys::Heigth, defaultHeight));
}

} // namespace ProjectFile
