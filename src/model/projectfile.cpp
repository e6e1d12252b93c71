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
    static const QRegularExpression re(u"^scr([1-9][0-9]{0,8})j([1-9][0-9]{0,8})t([1-9][0-9]{0,8})$"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return false;
    if (s)
        *s = m.captured(1).toInt();
    if (p)
        *p = m.captured(2).toInt();
    if (a)
        *a = m.captured(3).toInt();
    return true;
}

static int bounded(int value, int limit)
{
    return std::clamp(value, 0, limit);
}

int screenCount(const IniFile &ini)
{
    return bounded(ini.readInteger(ProjectSections::ScrNum, ProjectKeys::ScrNum, 0), MaxScreensRead);
}

QSize screenWindowSize(const IniFile &ini, int s)
{
    return {boundedPixels(ini.readInteger(ScrSection(s), ProjectKeys::ScrWidth, 512)),
            boundedPixels(ini.readInteger(ScrSection(s), ProjectKeys::ScrHeigth, 256))};
}

int programCount(const IniFile &ini, int s)
{
    return bounded(ini.readInteger(ScrSection(s), ProjectKeys::ActNum, 0), MaxPrograms);
}

int areaCount(const IniFile &ini, int s, int p)
{
    return bounded(ini.readInteger(ActSection(s, p), ProjectKeys::DNum, 0), MaxAreas);
}

int pageCount(const IniFile &ini, int s, int p, int a)
{
    return bounded(ini.readInteger(AreaSection(s, p, a), ProjectKeys::NNum, 0), MaxPagesRead);
}

} // namespace ProjectFile
