/*
 * Adds areas and programs to the project file and keeps the layer lines in step with it. Both
 * adders check the limit, choose a name, write the counter and keys in one batch, and change
 * layerLines after the batch has ended, so a write that throws leaves the lines as they were.
 * Names come from a scan over the lower-numbered records, sizes from a table of area kinds. The
 * number passed in must therefore be the current count plus one.
 */
#include "model/projectedit.h"

#include "model/layerlist.h"
#include "model/projectfile.h"
#include "platform/inifile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace ProjectEdit {

namespace {

// A value computed in a wider type, held within int (garbage sizes in a file never overflow).
int toInt(double value)
{
    // Fractions drop towards zero: centring 80 on 129 gives 24.5, stored as 24.
    value = std::trunc(value);
    if (!(value >= double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (value > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}

// The name loop of the adders: counts up from 1 and starts the scan again after every hit, so it
// ends with the smallest number that none of the compared names carries.
template <typename NameOf> QString smallestFree(int count, const QString &label, NameOf nameOf)
{
    // Record `count` is the new one and is not compared. With names label1, label3 and label2, n
    // goes 1, 2, 3, 4 and the result is label4; with label1 and label3 it is label2. A count of 1
    // gives label1 at once.
    int n = 1;
    int i = 1;
    while (i < count) {
        const std::optional<QString> name = nameOf(i);
        if (name && *name == label + QString::number(n)) {
            ++n;
            // The names need not be in numeric order, so a record already passed may carry the
            // next number.
            i = 1;
        } else {
            ++i;
        }
    }
    return label + QString::number(n);
}

} // namespace

const QList<AreaKind> &areaKinds()
{
    // The four numbers are w0, h0, x, y; text is the one row whose threshold (120) differs from
    // its size (100). The list is static and constant, so the pointers areaKind returns stay
    // valid.
    static const QList<AreaKind> kinds = {
        {TextArea, "MianForm_ToolBAddText", u"图文", 100, 100, 120, 120, false, false},
        {TitleArea, "MianForm_ToolBAddTitle", u"字幕", 80, 30, 80, 30, false, false},
        {TimeArea, "MianForm_ToolBAddTime", u"时间", 110, 30, 110, 30, false, false},
        {PlateArea, "MianForm_ToolBAddTimePlate", u"表盘", 80, 80, 80, 80, false, false},
        {CountdownArea, "MianForm_ToolBAddTimeCount", u"计时", 80, 30, 80, 30, true, false},
        {TemperatureArea, "MianForm_ToolBAddTemper", u"温度", 85, 30, 85, 30, true, false},
        {HumidityArea, "MianForm_ToolBAddHumidity", u"湿度", 90, 30, 90, 30, false, false},
        {NoiseArea, "MianForm_ToolBAddNoise", u"噪声", 80, 30, 80, 30, false, true},
        {CartoonArea, "MianForm_ToolBAddCartoon", u"动画", 60, 60, 60, 60, false, false},
        {LunarArea, "MianForm_ToolBLunarCalendar", u"农历", 110, 30, 110, 30, false, false},
    };
    return kinds;
}

const AreaKind *areaKind(int type)
{
    for (const AreaKind &kind : areaKinds())
        if (kind.type == type)
            return &kind;
    return nullptr;
}

QString titleFileName(int s, int p, int a)
{
    // While p and a stay within 8 they take one digit each, so the last two digits tell them apart
    // from s: screen 11, program 1, area 2 gives 1112, and no two areas share a file name.
    return u"字幕"_s + QString::number(s) + QString::number(p) + QString::number(a) + u".rtf"_s;
}

QString newAreaName(const IniFile &ini, int s, int p, int a, int type, const QString &label)
{
    return smallestFree(a, label, [&](int i) -> std::optional<QString> {
        const QString section = AreaSection(s, p, i);
        // Areas of another type are left out of the comparison, so numbering runs separately for
        // each type.
        if (ini.readInteger(section, ProjectKeys::Type, 0) != type)
            return std::nullopt;
        return ini.readString(section, ProjectKeys::Name, QString());
    });
}

QString newProgramName(const IniFile &ini, int s, int p, const QString &label)
{
    return smallestFree(p, label, [&](int i) -> std::optional<QString> {
        return ini.readString(ActSection(s, i), ProjectKeys::Name, QString());
    });
}

AreaRect newAreaRect(const IniFile &ini, int s, const AreaKind &kind)
{
    const QString scr = ScrSection(s);
    // The position is taken with one pair of defaults, the size test with another; with the keys
    // present both readings agree.
    const double wc = screenExtent(ini, s, ProjectKeys::ScrWidth, 512);
    const double hc = screenExtent(ini, s, ProjectKeys::ScrHeigth, 128);
    const double ws = screenExtent(ini, s, ProjectKeys::ScrWidth, 64);
    const double hs = screenExtent(ini, s, ProjectKeys::ScrHeigth, 32);
    AreaRect r;
    // Both sides must be strictly larger, or both are halved. Text on 256 x 128 gets 100 x 100 at
    // left 78, top 14. A title on 64 x 32 gets 32 x 16 at left 16, top 8.
    if (ws > kind.x && hs > kind.y) {
        r.with = kind.w0;
        r.heigth = kind.h0;
        r.top = toInt((hc - kind.h0) / 2);
        r.left = toInt((wc - kind.w0) / 2);
    } else {
        r.with = toInt(ws * 0.5);
        r.heigth = toInt(hs * 0.5);
        r.top = toInt((hc - hs * 0.5) * 0.5);
        r.left = toInt((wc - ws * 0.5) * 0.5);
    }
    return r;
}

Added addArea(IniFile &ini, QStringList &layerLines, int s, int p, int a, const AreaKind &kind, const QString &label)
{
    Added added;
    // Checked before anything is read or written; number 8 itself is still accepted.
    if (a > MaxAreas) {
        added.refused = true;
        return added;
    }
    added.number = a;
    added.name = newAreaName(ini, s, p, a, kind.type, label);

    const QString act = ActSection(s, p);
    const QString area = AreaSection(s, p, a);
    // Counter and area keys belong together: areaCount cuts back a counter whose last record has
    // no section.
    IniFile::Batch batch(ini);
    ini.writeInteger(act, ProjectKeys::DNum, a);
    ini.writeInteger(area, ProjectKeys::Type, kind.type);
    ini.writeString(area, ProjectKeys::Name, added.name);
    if (kind.type == TitleArea) {
        ini.writeInteger(area, u"ScrWay"_s, 3);
        ini.writeInteger(area, u"BolContinu"_s, 1);
        ini.writeInteger(area, u"CycleNum"_s, 0);
        ini.writeInteger(area, u"CycleSpeed"_s, 4);
        ini.writeInteger(area, u"SleepTime"_s, 0);
    } else if (kind.type == TimeArea) {
        ini.writeString(area, u"textfont"_s, u"宋体/11/0/0/0/0/0/0/2"_s);
        ini.writeString(area, u"datetype"_s, u"宋体/11/0/0/0/0/0/0/0"_s);
        ini.writeString(area, u"datatext1"_s, u"20Yy年Mm月Dd日"_s);
        ini.writeString(area, u"datatime1"_s, u"Hh时Nn分Ss秒"_s);
        ini.writeString(area, u"weektype"_s, u"宋体/11/0/31/15/1/0/0/0/0"_s);
        ini.writeString(area, u"timetype"_s, u"宋体/11/0/7/30/0/0/0/0/0"_s);
        ini.writeString(area, u"CheckDate"_s, u"1"_s);
        ini.writeString(area, u"CheckTime"_s, u"1"_s);
        ini.writeString(area, u"Radio1Check"_s, u"0"_s);
        ini.writeString(area, u"Radio2Check"_s, u"1"_s);
    }
    const AreaRect r = newAreaRect(ini, s, kind);
    ini.writeInteger(area, ProjectKeys::With, r.with);
    ini.writeInteger(area, ProjectKeys::Heigth, r.heigth);
    ini.writeInteger(area, ProjectKeys::Top, r.top);
    ini.writeInteger(area, ProjectKeys::Left, r.left);
    // Stores the name; the text file itself is not created here.
    if (kind.type == TitleArea)
        ini.writeString(area, ProjectKeys::Dir, titleFileName(s, p, a));
    batch.end();

    // The new area lies in front of the program's other areas.
    const int line = LayerList::GlobalActIndex(ini, s, p) - 1;
    // GlobalActIndex counts from 1, the list from 0. When the list has no such line, the area
    // stays in the file and the lines are left alone.
    if (line >= 0 && line < layerLines.size()) {
        QStringList entries = LayerList::split(layerLines[line]);
        // Entries run front first, so adding area 3 to a line of 2, 1 gives 3, 2, 1.
        entries.prepend(QString::number(a));
        layerLines[line] = LayerList::join(entries);
    }
    return added;
}

Added addProgram(IniFile &ini, QStringList &layerLines, int s, int p, const QString &label)
{
    Added added;
    if (p > MaxPrograms) {
        added.refused = true;
        return added;
    }
    added.number = p;
    added.name = newProgramName(ini, s, p, label);
    IniFile::Batch batch(ini);
    ini.writeInteger(ScrSection(s), ProjectKeys::ActNum, p);
    // This key also creates the program's section, without which programCount would not count it.
    ini.writeString(ActSection(s, p), ProjectKeys::Name, added.name);
    batch.end();

    // The lines of the following programs move down by one.
    const int line = std::clamp(LayerList::GlobalActIndex(ini, s, p) - 1, 0, int(layerLines.size()));
    // The clamp makes every position valid: an index past the end appends, so a line is inserted
    // even when the list is too short. It is empty because the program has no areas yet.
    layerLines.insert(line, QString());
    return added;
}

} // namespace ProjectEdit
