// What the property window shows for a screen, a program and an area.

#include "model/selectiondisplay.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace SelectionDisplay;

namespace {

// Ignores the key and returns the fallback text, so the labels expected below are the built-in
// Chinese wording.
QString builtin(const QString &, const QString &text)
{
    return text;
}

} // namespace

// One section is read three times while keys are added to it, so each later expectation also
// depends on the keys written earlier.
TEST(SelectionDisplay, ScreenSummaryOfSerialAndNetworkScreens)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    ini.writeString(u"Scr1"_s, u"name"_s, u"门口"_s);
    // The stored port is zero-based, so 2 shows as COM3.
    ini.writeInteger(u"Scr1"_s, u"Comm"_s, 2);
    // An index into the list of rates, not a rate: 1 shows as 19200, and 7 further down as 115200.
    ini.writeInteger(u"Scr1"_s, u"Baud"_s, 1);
    ini.writeInteger(u"Scr1"_s, u"CardAddress"_s, 5);
    ini.writeInteger(u"Scr1"_s, u"ScrWidth"_s, 128);
    // Height, colour, model and communication mode have no keys yet, so 256, R+G, the unknown
    // model text and serial mode are the defaults.
    ScreenSummary sum = screenSummary(ini, 1, builtin);
    EXPECT_EQ(sum.Label1, u"门口"_s);
    EXPECT_EQ(sum.Label3, u"显示屏"_s);
    EXPECT_EQ(sum.Label4, u"串口：COM3"_s);
    EXPECT_EQ(sum.Label6, u"通讯方式：串口通讯"_s);
    EXPECT_EQ(sum.Label7, u"卡地址：5"_s);
    EXPECT_FALSE(sum.Label8.has_value());
    EXPECT_EQ(sum.Label9, u"波特率：19200"_s);
    EXPECT_EQ(sum.Label10, u"屏宽：128"_s);
    EXPECT_EQ(sum.Label11, u"屏高：256"_s);
    EXPECT_EQ(sum.Label12, u"未知型号"_s);
    EXPECT_EQ(sum.Lab_jiColor, u"基色：R+G"_s);
    EXPECT_EQ(sum.width, 128);
    EXPECT_EQ(sum.height, 256);

    ini.writeInteger(u"Scr1"_s, u"Baud"_s, 7);
    EXPECT_EQ(screenSummary(ini, 1, builtin).Label9, u"波特率：115200"_s);

    // Comm and Baud stay in the section, so the network summary has to ignore them: Label4 turns
    // empty and Label9 changes from baud rate to port.
    ini.writeInteger(u"Scr1"_s, u"Communicate"_s, 1);
    ini.writeString(u"Scr1"_s, u"IP"_s, u"192.168.1.99"_s);
    ini.writeString(u"Scr1"_s, u"Port"_s, u"5050"_s);
    ini.writeString(u"Scr1"_s, u"xinghao"_s, u"QV-8"_s);
    // Only one key is translated, which shows that the mode's name is looked up separately from
    // the prefix in front of it.
    sum = screenSummary(ini, 1, [](const QString &key, const QString &text) {
        return key == u"ScrSetting_Net_Send"_s ? u"Network"_s : text;
    });
    EXPECT_EQ(sum.Label4, QString());
    EXPECT_EQ(sum.Label6, u"通讯方式：Network"_s);
    EXPECT_EQ(sum.Label7, u"卡地址：5"_s); // the network screen's own address, not an earlier screen's
    EXPECT_EQ(sum.Label8, u"IP地址：192.168.1.99"_s);
    EXPECT_EQ(sum.Label9, u"端口：5050"_s);
    EXPECT_EQ(sum.Label12, u"QV-8"_s);
}

TEST(SelectionDisplay, ProgramSettingsAndBorder)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9));
    // No section exists yet. The name defaults to a single space, not an empty string, and dates
    // and times come from the passed clock, which keeps the test repeatable.
    ProgramSettings ps = programSettings(ini, 1, 1, now);
    EXPECT_EQ(ps.name, u" "_s);
    EXPECT_EQ(ps.playType, 0);
    EXPECT_EQ(ps.fixLength, u"500"_s);
    EXPECT_EQ(ps.fixDate1, now.date());
    EXPECT_EQ(ps.fixTime2, now.time());
    EXPECT_TRUE(ps.compareDate);

    // Sunday and Saturday off, date range on.
    ini.writeString(u"Scr1j1"_s, u"StrWeek"_s, u"0-1-1-1-1-1-0-1"_s);
    ini.writeInteger(u"Scr1j1"_s, u"actplaytype"_s, 1);
    ini.writeString(u"Scr1j1"_s, u"FixDate1"_s, u"2009-2-3"_s);
    ps = programSettings(ini, 1, 1, now);
    EXPECT_EQ(ps.playType, 1);
    EXPECT_EQ(ps.fixDate1, QDate(2009, 2, 3));
    // The stored string starts with Sunday but the array starts with Monday: the leading 0 moves
    // to the end, and the eighth field is the date range switch, not a day.
    EXPECT_EQ(ps.week, (std::array<bool, 7>{true, true, true, true, true, false, false}));
    EXPECT_TRUE(ps.compareDate);

    // No "display": no border at program level, the third pattern at area level.
    EXPECT_FALSE(borderChoice(ini, u"Scr1j1"_s, 0).shown);
    BorderChoice b = borderChoice(ini, u"Scr1j1"_s, 1);
    EXPECT_TRUE(b.shown);
    EXPECT_EQ(b.pattern, 2);
    ini.writeInteger(u"Scr1j1"_s, u"display"_s, 1);
    ini.writeInteger(u"Scr1j1"_s, u"play"_s, 2);
    ini.writeInteger(u"Scr1j1"_s, u"speed"_s, 7);
    ini.writeInteger(u"Scr1j1"_s, u"fangxiang"_s, 1);
    b = borderChoice(ini, u"Scr1j1"_s, 0);
    // Stored play values and list positions run in opposite directions: play 2 is pattern 0 and
    // play 1 is pattern 1. An index of -1, no selection, passes through unchanged.
    EXPECT_EQ(b.pattern, 0);
    EXPECT_EQ(b.speed, 7);
    EXPECT_EQ(b.direction, 1);
    EXPECT_EQ(playOfPatternIndex(0), 2);
    EXPECT_EQ(playOfPatternIndex(1), 1);
    EXPECT_EQ(playOfPatternIndex(-1), -1);
}

TEST(SelectionDisplay, AreaLocationDefaults)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    AreaLocation loc = areaLocation(ini, 1, 1, 1);
    EXPECT_EQ(loc.name, u"0"_s);
    EXPECT_EQ(loc.with, 0);
    ini.writeString(u"Scr1j1t1"_s, u"name"_s, u"图文1"_s);
    ini.writeInteger(u"Scr1j1t1"_s, u"left"_s, 3);
    // The key is spelled this way in the project file, so correcting it here would leave the
    // height unread.
    ini.writeInteger(u"Scr1j1t1"_s, u"heigth"_s, 16);
    ini.writeInteger(u"Scr1j1t1"_s, u"type"_s, 2);
    loc = areaLocation(ini, 1, 1, 1);
    EXPECT_EQ(loc.name, u"图文1"_s);
    EXPECT_EQ(loc.left, 3);
    EXPECT_EQ(loc.heigth, 16);
    EXPECT_EQ(loc.type, 2);
}
