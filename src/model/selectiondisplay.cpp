/*
 * Reads the project file's screen, program and area sections into plain structs for the property
 * window. The readers only query the ini object they are given and put a default in place of a
 * missing key, so they change nothing and touch no widget; TTreeVForm::TreeView1Change copies the
 * results into the controls. Captions of the screen summary pass through the caller's translate
 * function, while stored values are appended as they are.
 */
#include "model/selectiondisplay.h"

#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace SelectionDisplay {

QString baudText(int index)
{
    return QString::number(baudRateOfIndex(index));
}

ScreenSummary screenSummary(const IniFile &ini, int s, const Translate &tr)
{
    const QString scr = ScrSection(s);
    ScreenSummary sum;
    sum.Label12 = ini.readString(scr, ProjectKeys::Xinghao, u"未知型号"_s);
    const QString sendMode = tr(u"ScrSettingForm_LabSendMode"_s, u"通讯方式："_s);
    // Every frame to the card carries this address, over either link, so it is always shown.
    sum.Label7 = tr(u"ScrSettingForm_LabCardAddress"_s, u"卡地址："_s) +
                 QString::number(ini.readInteger(scr, ProjectKeys::CardAddress, 0));
    // Any value other than 0 means the network link, and a missing key means the serial one.
    // Label8 gets a value only here, and that is how the caller knows whether to show the IP line.
    if (ini.readInteger(scr, ProjectKeys::Communicate, 0) != 0) {
        sum.Label4.clear();
        sum.Label6 = sendMode + tr(u"ScrSetting_Net_Send"_s, u"网络通讯"_s);
        sum.Label8 = tr(u"ScrSettingForm_LabIP"_s, u"IP地址："_s) + ini.readString(scr, ProjectKeys::IP, QString());
        sum.Label9 = tr(u"ScrSettingForm_LabPort"_s, u"端口："_s) + ini.readString(scr, ProjectKeys::Port, QString());
    } else {
        sum.Label6 = sendMode + tr(u"ScrSetting_Comm_Send"_s, u"串口通讯"_s);
        // The port is stored zero-based, so 0 is shown as COM1. The sum is done in 64 bits, so
        // adding 1 to the largest int cannot overflow.
        sum.Label4 = tr(u"ScrSettingForm_LabComm"_s, u"串口："_s) + u"COM"_s +
                     QString::number(qint64(ini.readInteger(scr, ProjectKeys::Comm, 0)) + 1);
        sum.Label9 =
            tr(u"ScrSettingForm_LabBaudRate"_s, u"波特率："_s) + baudText(ini.readInteger(scr, ProjectKeys::Baud, 4));
    }
    sum.Label10 =
        tr(u"ScrSettingForm_LabScrWidth"_s, u"屏宽："_s) + ini.readString(scr, ProjectKeys::ScrWidth, u"512"_s);
    sum.Label11 =
        tr(u"ScrSettingForm_LabScrHeigth"_s, u"屏高："_s) + ini.readString(scr, ProjectKeys::ScrHeigth, u"256"_s);
    sum.Label3 = u"显示屏"_s;
    sum.Label1 = ini.readString(scr, ProjectKeys::Name, QString());
    sum.Lab_jiColor =
        tr(u"ScrSetting_BaseColor"_s, u"基色："_s) + ini.readString(scr, ProjectKeys::Basecolor, u"R+G"_s);
    const QSize size = screenWindowSize(ini, s);
    sum.width = size.width();
    sum.height = size.height();
    return sum;
}

ProgramSettings programSettings(const IniFile &ini, int s, int p, const QDateTime &now)
{
    const QString act = ActSection(s, p);
    ProgramSettings ps;
    ps.name = ini.readString(act, ProjectKeys::Name, u" "_s);
    ps.playType = ini.readInteger(act, ProjectKeys::ActPlayType, 0);
    ps.fixLength = ini.readString(act, ProjectKeys::FixLength, u"500"_s);
    ps.fixDate1 = ini.readDate(act, ProjectKeys::FixDate1, now.date());
    ps.fixTime1 = ini.readTime(act, ProjectKeys::FixTime1, now.time());
    ps.fixDate2 = ini.readDate(act, ProjectKeys::FixDate2, now.date());
    ps.fixTime2 = ini.readTime(act, ProjectKeys::FixTime2, now.time());
    // Characters 1, 3, .., 15: Sunday, Monday .. Saturday, then the date-range flag; a digit
    // other than 0 is checked, a missing one counts as the default 1.
    const QString week = ini.readString(act, ProjectKeys::StrWeek, u"1-1-1-1-1-1-1-1"_s);
    // Flag i stands at character 2 * i because of the separators. With "1-0-1", flag(1) reads
    // character 2 and is false, while flag(3) would read character 6, past the end, and is true.
    const auto flag = [&](int i) { return i * 2 >= week.size() || week.at(i * 2) != u'0'; };
    // The stored list begins with Sunday but the array begins with Monday, so entry 0 goes last
    // and entries 1 .. 6 move down by one.
    ps.week[6] = flag(0);
    for (int d = 0; d < 6; ++d)
        ps.week[d] = flag(d + 1);
    ps.compareDate = flag(7);
    return ps;
}

// Exchanging 0 and 2 is its own inverse (2 gives 0, and 0 gives 2 again), so playOfPatternIndex
// can call this same function. Other values pass through unchecked.
int patternIndexOfPlay(int play)
{
    return play == 0 ? 2 : play == 2 ? 0 : play;
}

int playOfPatternIndex(int index)
{
    return patternIndexOfPlay(index);
}

BorderChoice borderChoice(const IniFile &ini, const QString &act, int defaultDisplay)
{
    BorderChoice b;
    // Only exactly 1 counts as shown. Otherwise the remaining keys are not read and pattern stays
    // -1.
    b.shown = ini.readInteger(act, ProjectKeys::Display, defaultDisplay) == 1;
    if (b.shown) {
        b.pattern = patternIndexOfPlay(ini.readInteger(act, ProjectKeys::Play, 0));
        b.speed = ini.readInteger(act, ProjectKeys::Speed, 0);
        b.direction = ini.readInteger(act, ProjectKeys::Fangxiang, 0);
    }
    return b;
}

AreaLocation areaLocation(const IniFile &ini, int s, int p, int a)
{
    const QString area = AreaSection(s, p, a);
    AreaLocation loc;
    loc.name = ini.readString(area, ProjectKeys::Name, u"0"_s);
    loc.top = areaPosition(ini, area, ProjectKeys::Top, 0);
    loc.left = areaPosition(ini, area, ProjectKeys::Left, 0);
    loc.with = areaExtent(ini, area, ProjectKeys::With, 0);
    loc.heigth = areaExtent(ini, area, ProjectKeys::Heigth, 0);
    loc.type = ini.readInteger(area, ProjectKeys::Type, 0);
    return loc;
}

} // namespace SelectionDisplay
