#pragma once
// The project file "Project.ini": section names, key names, area types, limits and the counters
// as every reader takes them. There are no records in memory; every window reads and writes the
// keys through the one IniFile of the open project.

#include <QRect>
#include <QSize>
#include <QString>

class IniFile;

namespace ProjectFile {

inline const QString FileName = QStringLiteral("Project.ini");
// Folders of a project folder.
inline const QString FileFolder = QStringLiteral("File");
inline const QString ImageFolder = QStringLiteral("Image");
inline const QString ClockFolder = QStringLiteral("Image/Clock");

// A screen holds at most 8 programs, a program at most 8 areas.
constexpr int MaxPrograms = 8;
constexpr int MaxAreas = 8;
// Screens and pages have no limit in the file; a damaged counter is read no higher than these,
// so that loading a garbage file never runs for hours.
constexpr int MaxScreensRead = 1000;
constexpr int MaxPagesRead = 1000;

// A size read from a project that sizes a window or a bitmap is held within [MinPixels, MaxPixels],
// so that a damaged "ScrWidth" of 30000 cannot make a window or picture eat the machine.
constexpr int MinPixels = 8;
constexpr int MaxPixels = 4096;
constexpr int boundedPixels(qint64 size)
{
    return int(size < MinPixels ? MinPixels : size > MaxPixels ? MaxPixels : size);
}

// Section names, numbers 1-based in decimal.
QString ScrSection(int s);
QString ActSection(int s, int p);
QString AreaSection(int s, int p, int a);
QString PageSection(int s, int p, int a, int k);
QString ScrScanSection(int s);
QString GroupSection(int g);

// The serial rate of a screen's "Baud" index: 0 9600, 1 19200, 2 38400, 3 57600, any other 115200.
constexpr int baudRateOfIndex(int index)
{
    constexpr int rates[] = {9600, 19200, 38400, 57600};
    return index >= 0 && index < 4 ? rates[index] : 115200;
}

// Splits an area section name "Scr<s>j<p>t<a>" (case-insensitive) into its numbers.
bool parseAreaSection(const QString &name, int *s, int *p, int *a);

// The counters as every reader takes them (missing: 0). A count within [0, limit] whose last
// record has its section is taken as stored. Any other (negative, beyond the limit, or naming
// records that are not there) is a damaged counter: it is cut to the highest record present up
// to the limit, so that no reader shows, sends or makes folders for records made of defaults.
int screenCount(const IniFile &ini);
int programCount(const IniFile &ini, int s);
int areaCount(const IniFile &ini, int s, int p);
// The same for the program of that section ("Scr<s>j<p>").
int areaCount(const IniFile &ini, const QString &actSection);
int pageCount(const IniFile &ini, int s, int p, int a);
// The same for the area of that section ("Scr<s>j<p>t<a>").
int pageCount(const IniFile &ini, const QString &areaSection);

// An area's rectangle keys as every reader takes them: "left" and "top" held within
// [-MaxPixels, MaxPixels], "with" and "heigth" within [0, MaxPixels], so that a damaged
// 2147483647 can neither overflow an edge's sum nor make a picture larger than a screen can be.
// Sizes of 1 .. 7 stay as stored: the location frame lets a user make such areas.
int areaPosition(const IniFile &ini, const QString &areaSection, const QString &key, int def);
int areaExtent(const IniFile &ini, const QString &areaSection, const QString &key, int def);
// left, top, "with", "heigth" with the reader's defaults for the size (the position's is 0).
QRect areaRect(const IniFile &ini, const QString &areaSection, int defaultWidth, int defaultHeight);

// The size of screen s's window ("ScrWidth", "ScrHeigth", defaults 512 and 256), bounded as above.
QSize screenWindowSize(const IniFile &ini, int s);
// One of screen s's size keys with the reader's own default, bounded as above.
int screenExtent(const IniFile &ini, int s, const QString &key, int def);
// A program's border picture size ("lswidth", "lsheigth", missing 0) within [0, MaxPixels]: 0 is
// a border without a pattern; a damaged size cannot make a picture larger than a screen can be.
int borderExtent(const IniFile &ini, const QString &actSection, const QString &key);

} // namespace ProjectFile

// Section names of the counters.
namespace ProjectSections {
inline const QString ScrNum = QStringLiteral("scrnum");
inline const QString GroupNum = QStringLiteral("groupnum");
} // namespace ProjectSections

// Key names, letter for letter as the file has always spelt them.
namespace ProjectKeys {
// counters
inline const QString ScrNum = QStringLiteral("scrnum");
inline const QString GroupNum = QStringLiteral("groupnum");
inline const QString ActNum = QStringLiteral("actnum");
inline const QString DNum = QStringLiteral("Dnum");
inline const QString NNum = QStringLiteral("Nnum");
inline const QString GNum = QStringLiteral("gnum");
// every record
inline const QString Name = QStringLiteral("name");
inline const QString Type = QStringLiteral("type");
inline const QString Dir = QStringLiteral("dir");
// screen
inline const QString ScrWidth = QStringLiteral("ScrWidth");
inline const QString ScrHeigth = QStringLiteral("ScrHeigth");
inline const QString Communicate = QStringLiteral("Communicate");
inline const QString IP = QStringLiteral("IP");
inline const QString Port = QStringLiteral("Port");
inline const QString Comm = QStringLiteral("Comm");
inline const QString Baud = QStringLiteral("Baud");
inline const QString CardAddress = QStringLiteral("CardAddress");
inline const QString DalyTime = QStringLiteral("DalyTime");
inline const QString ColorAdjust = QStringLiteral("ColorAdjust");
inline const QString Framelength = QStringLiteral("Framelength");
inline const QString ScrColor = QStringLiteral("ScrColor");
inline const QString ScanType = QStringLiteral("scantype");
inline const QString Basecolor = QStringLiteral("Basecolor");
inline const QString Xinghao = QStringLiteral("xinghao");
inline const QString Split = QStringLiteral("Split");
// program
inline const QString Display = QStringLiteral("display");
inline const QString Play = QStringLiteral("play");
inline const QString Speed = QStringLiteral("speed");
inline const QString Fangxiang = QStringLiteral("fangxiang");
inline const QString LsWidth = QStringLiteral("lswidth");
inline const QString LsHeigth = QStringLiteral("lsheigth");
inline const QString LsPath = QStringLiteral("lspath");
inline const QString ActPlayType = QStringLiteral("actplaytype");
inline const QString FixLength = QStringLiteral("FixLength");
inline const QString FixDate1 = QStringLiteral("FixDate1");
inline const QString FixDate2 = QStringLiteral("FixDate2");
inline const QString FixTime1 = QStringLiteral("FixTime1");
inline const QString FixTime2 = QStringLiteral("FixTime2");
inline const QString StrWeek = QStringLiteral("StrWeek");
// area
inline const QString Left = QStringLiteral("left");
inline const QString Top = QStringLiteral("top");
inline const QString With = QStringLiteral("with");
inline const QString Heigth = QStringLiteral("heigth");
} // namespace ProjectKeys

// The kind of an area, key "type".
enum AreaType {
    TextArea = 2, // 3 and 4 are read alike and never created
    TitleArea = 5,
    TimeArea = 6,
    PlateArea = 7,
    CountdownArea = 8,
    TemperatureArea = 9,
    HumidityArea = 10,
    CartoonArea = 11,
    NoiseArea = 12,
    LunarArea = 13,
};

// Types 2, 3 and 4 are all text and pictures.
constexpr bool isTextArea(int type)
{
    return type >= 2 && type <= 4;
}
