/*
 * Writes a program's settings into its section of the project file and tests whether its areas
 * reach into the running border. store takes the timing and the border as separate choices and
 * writes only the keys of the choice made, so keys of the other choice keep their old values.
 * areaOnBorder reads the area rectangles back from the same project file.
 */
#include "screen/programframe.h"

#include "link/fieldranges.h"
#include "model/projectfile.h"
#include "model/selectiondisplay.h"
#include "platform/inifile.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace ProgramFrame {

QString strWeek(const std::array<bool, 7> &week, bool compareDate)
{
    // The last day of the array goes first and the date flag last: week[0] and compareDate alone
    // give "0-1-0-0-0-0-0-1".
    const bool flags[] = {week[6], week[0], week[1], week[2], week[3], week[4], week[5], compareDate};
    QStringList parts;
    for (bool flag : flags)
        parts.append(flag ? u"1"_s : u"0"_s);
    return parts.join(u'-');
}

void store(IniFile &ini, const QString &act, const State &st)
{
    IniFile::Batch batch(ini);
    ini.writeString(act, ProjectKeys::Name, st.name);
    // A fixed length wins when both flags are set; with neither, the play type and its timing keys
    // stay untouched.
    if (st.fixedLength) {
        ini.writeInteger(act, ProjectKeys::ActPlayType, 0);
        // The play length as typed, held to what the card takes; other text is kept as typed.
        const bool digits =
            std::all_of(st.fixLength.begin(), st.fixLength.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        ini.writeString(act, ProjectKeys::FixLength,
                        digits ? FieldRanges::PlayLength.holdDigits(st.fixLength) : st.fixLength);
    } else if (st.onSchedule) {
        ini.writeInteger(act, ProjectKeys::ActPlayType, 1);
        ini.writeDate(act, ProjectKeys::FixDate1, st.date1);
        ini.writeTime(act, ProjectKeys::FixTime1, st.time1);
        ini.writeDate(act, ProjectKeys::FixDate2, st.date2);
        ini.writeTime(act, ProjectKeys::FixTime2, st.time2);
        ini.writeString(act, ProjectKeys::StrWeek, strWeek(st.week, st.compareDate));
    }
    if (st.borderShown) {
        ini.writeInteger(act, ProjectKeys::Display, 1);
        ini.writeInteger(act, ProjectKeys::Play, SelectionDisplay::playOfPatternIndex(st.pattern));
        ini.writeInteger(act, ProjectKeys::Speed, st.speed);
        ini.writeInteger(act, ProjectKeys::LsWidth, st.patternWidth);
        ini.writeInteger(act, ProjectKeys::LsHeigth, st.patternHeight);
        ini.writeInteger(act, ProjectKeys::Fangxiang, st.direction);
        ini.writeString(act, ProjectKeys::LsPath, st.patternPath);
    } else {
        // Only the display flag and the pattern size are zeroed; the pattern, speed, direction and
        // path stay in the file.
        ini.writeInteger(act, ProjectKeys::Display, 0);
        ini.writeInteger(act, ProjectKeys::LsWidth, 0);
        ini.writeInteger(act, ProjectKeys::LsHeigth, 0);
    }
    batch.end();
}

bool areaOnBorder(const IniFile &ini, int s, int p, int b, int w, int h)
{
    const int count = areaCount(ini, s, p);
    for (int a = 1; a <= count; ++a) {
        const QString area = AreaSection(s, p, a);
        const int left = areaPosition(ini, area, ProjectKeys::Left, 0);
        const int top = areaPosition(ini, area, ProjectKeys::Top, 0);
        const int with = areaExtent(ini, area, ProjectKeys::With, 512);
        const int heigth = areaExtent(ini, area, ProjectKeys::Heigth, 512);
        // Touching the border is allowed: with w = 128 and b = 8, an area at left 20 may be 100
        // wide (120 is not above 120), but 101 is reported. The 64-bit sums keep large stored
        // values from overflowing.
        if (left < b || top < b || qint64(left) + with > qint64(w) - b || qint64(top) + heigth > qint64(h) - b)
            return true;
    }
    return false;
}

} // namespace ProgramFrame
