/*
 * Turns the areas of a program into data units and sends them through a ProgramSender, reporting
 * progress and the outcome as status text. areaMakerOf() picks the function for an area type.
 * Picture areas go through sendFrames(), which packs rendered frame files one by one, while
 * number, lunar and sensor areas build a single glyph unit in sendGlyphData(). The dial sends a
 * face followed by its hand pictures, and the program's border pictures have their own function.
 * Each sending function keeps one PacketRun for all its units and stops with false at the first
 * failure.
 */
#include "senddata/areamakers.h"

#include "areas/text/renderedframes.h"
#include "model/projectfile.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "senddata/clockdata.h"
#include "senddata/programsender.h"
#include "senddata/sendhost.h"
#include "senddata/sendtexts.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace {

// Pairs an area type number with the function that sends it; areaMakerOf() searches these pairs
// from the front.
struct MakerEntry {
    int type;
    AreaMaker maker;
};

// The makers by AreaType. Types without an entry send their parameter text only.
constexpr MakerEntry MakerTable[] = {
    {2, SendPageArea},      {3, SendPageArea},       {4, SendPageArea},      {5, SendTitleArea},
    {6, SendTimeArea},      {7, SendClockArea},      {8, SendCountdownArea}, {9, SendTemperatureArea},
    {10, SendHumidityArea}, {11, SendAnimationArea}, {12, SendNoiseArea},    {13, SendLunarArea},
};

// Three pairs of a text key and the default handed to sender.text() with it: shown while sending,
// on failure, and after the last unit was accepted.
struct MakerTexts {
    const char16_t *sendingKey, *sendingDefault;
    const char16_t *failKey, *failDefault;
    const char16_t *okKey, *okDefault;
};

constexpr MakerTexts PicTexts{u"Sending_Pic_Text", u"正在发送图文",          u"Send_Pic_Text_Fail",
                              u"图文发送失败！",   u"Send_Pic_Text_Succeed", u"图文发送成功！"};
constexpr MakerTexts TitleTexts{u"Sending_Title_Text",      u"正在发送字幕",
                                u"Send_Title_Text_Fail",    u"字幕发送失败！",
                                u"Send_Title_Text_Succeed", u"字幕发送成功！"};
constexpr MakerTexts CartoonTexts{u"Sending_Cartoon", u"正在发送动画",         u"Send_Cartoon_Fail",
                                  u"动画发送失败！",  u"Send_Cartoon_Succeed", u"动画发送成功！"};

constexpr MakerTexts PlateTexts{u"Sending_Plate",  u"正在发送表盘",       u"Send_Plate_Fail",
                                u"表盘发送失败！", u"Send_Plate_Succeed", u"表盘发送成功！"};
constexpr MakerTexts TimeTexts{u"Sending_Date_Time",  u"正在发送数字时钟",       u"Send_Date_Time_Fail",
                               u"数字时钟发送失败！", u"Send_Date_Time_Succeed", u"数字时钟发送成功！"};
constexpr MakerTexts CountTexts{u"Sending_Time_Count",      u"正在发送计时",
                                u"Send_Time_Count_Fail",    u"计时发送失败！",
                                u"Send_Time_Count_Succeed", u"计时发送成功！"};
constexpr MakerTexts TemperatureTexts{u"Sending_Temperature",      u"正在发送温度",
                                      u"Send_Temperature_Fail",    u"温度发送失败！",
                                      u"Send_Temperature_Succeed", u"温度发送成功！"};
constexpr MakerTexts HumidityTexts{u"Sending_Humidity", u"正在发送湿度",          u"Send_Humidity_Fail",
                                   u"湿度发送失败！",   u"Send_Humidity_Succeed", u"湿度发送成功！"};
constexpr MakerTexts NoiseTexts{u"Sending_Noise",  u"正在发送噪声",       u"Send_Noise_Fail",
                                u"噪声发送失败！", u"Send_Noise_Succeed", u"噪声发送成功！"};
constexpr MakerTexts LunarTexts{u"Sending_LunarCalendar",      u"正在发送农历",
                                u"Send_LunarCalendar_Fail",    u"农历发送失败！",
                                u"Send_LunarCalendar_Succeed", u"农历发送成功！"};

// The one place that ties type numbers to sensor kinds. isGlyphAreaType() and glyphAreaUnit() both
// ask it, so a sensor added here is known to both, though it still needs its entry in MakerTable.
std::optional<ClockData::SensorKind> sensorKindOf(int type)
{
    switch (type) {
    case 9:
        return ClockData::SensorKind::Temperature;
    case 10:
        return ClockData::SensorKind::Humidity;
    case 12:
        return ClockData::SensorKind::Noise;
    default:
        return std::nullopt;
    }
}

// A progress mark made of n filled squares, appended to the sending text.
QString squares(int n)
{
    return QString(n, QChar(0x25A0));
}

// One series of frames (a page, a title strip, an animation), each packed with the header in
// front and sent; the series ends at the first frame file that does not exist.
bool sendFrames(ProgramSender &sender, int s, ProgramSender::PacketRun &run, const QByteArray &header,
                const std::function<QString(int)> &frameFile, int width, int height, bool animation,
                const MakerTexts &t)
{
    const QString sending = sender.text(t.sendingKey, t.sendingDefault);
    const QString fail = sender.text(t.failKey, t.failDefault);
    // The next frame is read and packed while this one's first packet crosses the line.
    struct Next {
        // Frames count from 1, so 0 means that nothing has been packed ahead yet.
        int m = 0;
        std::optional<QByteArray> planes;
    } next;
    // The callback set in the loop refers to locals of this function. This guard replaces it with
    // an empty one on every return, and being declared after next it is destroyed before next, so
    // the callback cannot outlive the data it writes to.
    const struct Drop {
        ProgramSender &sender;
        ~Drop() { sender.aheadOfNextRequest({}); }
    } drop{sender};
    // No frame count is needed: the missing file after the last frame ends the loop with success.
    // If even frame 1 is missing, nothing is sent and the result is still true.
    for (int m = 1;; ++m) {
        const QString file = frameFile(m);
        if (!QFileInfo(file).isFile())
            return true;
        // No value means that the status keeps its present text for this frame.
        if (const std::optional<QString> marks = progressMarks(m, animation))
            sender.status(sending + *marks);
        // Uses the result made ahead if it belongs to this frame, and packs now if the callback
        // did not get to it. The exchange empties the slot. A failed packing ahead also counts as
        // the result, so the file is not tried a second time.
        const std::optional<QByteArray> planes =
            next.m == m ? std::exchange(next.planes, std::nullopt) : sender.packFile(file, width, height, s);
        if (!planes) {
            // A frame that does not decode is not sent as a black picture.
            sender.status(fail);
            return false;
        }
        // Registered before sendUnit(), whose first packet it is meant to accompany. m is captured
        // by value so that the callback keeps the number of the frame being sent.
        sender.aheadOfNextRequest([&, m] {
            const QString following = frameFile(m + 1);
            if (QFileInfo(following).isFile()) {
                // The number is set before packing, so that a failure is remembered as belonging
                // to this frame.
                next.m = m + 1;
                next.planes = sender.packFile(following, width, height, s);
            }
        });
        // Every frame carries the full header, not just the first. The fail text goes along to
        // sendUnit(), so no status is set here when it returns false.
        if (!sender.sendUnit(s, run, header + *planes, fail))
            return false;
    }
}

} // namespace

// Returns null for a type missing from the table, such as 1, so the result has to be tested before
// it is called.
AreaMaker areaMakerOf(int type)
{
    for (const MakerEntry &entry : MakerTable)
        if (entry.type == type)
            return entry.maker;
    return nullptr;
}

// Gives the squares for step m, counted from 1. An animation changes them at each step: 1 to 6
// give one to six squares, 7 starts again with one. Other series change at every second step: 2
// gives one square, 4 two, 12 six and 14 one again, while odd steps give no value and leave the
// display as it is.
std::optional<QString> progressMarks(int m, bool animation)
{
    if (animation) {
        const int r = m % 6;
        return squares(r == 0 ? 6 : r);
    }
    const int r = m % 12;
    if (r % 2 != 0)
        return std::nullopt;
    return squares(r == 0 ? 6 : r / 2);
}

// True for exactly the types for which glyphAreaUnit() can build a unit; the two have to be
// changed together.
bool isGlyphAreaType(int type)
{
    return type == 6 || type == 8 || type == 13 || sensorKindOf(type).has_value();
}

// Builds the whole data string of one area without sending it or setting a status, which lets it
// be used ahead of time as well as from sendGlyphData(). An area of another type, or one without a
// stored type, gives no value.
std::optional<QByteArray> glyphAreaUnit(ProgramSender &sender, int s, int p, int a)
{
    const IniFile &ini = *sender.ini();
    const QString area = AreaSection(s, p, a);
    const int type = ini.readInteger(area, ProjectKeys::Type, 0);
    // Shared last step of all branches: packs the finished glyphs with the parameters of screen s.
    const auto unit = [&](const ClockData::GlyphArea &glyphs) {
        return std::optional<QByteArray>(glyphs.data(ClockData::packParamsOf(ini, s)));
    };
    if (type == 6)
        return unit(ClockData::makeTimeArea(ClockData::readTimeSettings(ini, area)));
    // The countdown settings are read against the sender's clock, so this unit depends on the
    // moment it is built.
    if (type == 8)
        return unit(ClockData::makeCountdownArea(ClockData::readCountdownSettings(ini, area, sender.now())));
    if (type == 13)
        return unit(ClockData::makeLunarArea(ClockData::readLunarSettings(ini, area)));
    if (const std::optional<ClockData::SensorKind> kind = sensorKindOf(type))
        return unit(ClockData::makeSensorArea(
            ClockData::readSensorSettings(ini, area, *kind, sender.text(u"MianForm_ToolBAddNoise", u"噪声"))));
    return std::nullopt;
}

// Sends the pages of an area in order, each as its own series of frames.
bool SendPageArea(ProgramSender &sender, int s, int p, int a, int c)
{
    const MakerTexts &t = PicTexts;
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(2));
    const IniFile &ini = *sender.ini();
    const QString dir = SendTexts::SendImageDir(sender.host().projectFolder(), s, p, a);
    const QString area = AreaSection(s, p, a);
    const int width = areaExtent(ini, area, ProjectKeys::With, 0);
    const int height = areaExtent(ini, area, ProjectKeys::Heigth, 0);
    const int pages = pageCount(ini, s, p, a);
    // Created outside the page loop so that the packet sequence continues from one page to the
    // next. Programs count from 1 in the project but from 0 here: program 3 is sent as 2.
    ProgramSender::PacketRun run{p - 1, c, 0};
    // With no pages the loop is skipped and the success text is shown although no unit was sent.
    for (int k = 1; k <= pages; ++k) {
        const QString page = PageSection(s, p, a, k);
        // Read anew for each page, because the play settings are stored in the page's section and
        // may differ between pages.
        const QByteArray header = SendTexts::pagePlayHeader(
            ini.readInteger(page, u"BolContinu"_s, 1), ini.readInteger(page, u"ScrWay"_s, 0),
            ini.readInteger(page, u"CycleSpeed"_s, 0), ini.readInteger(page, u"SleepTime"_s, 0),
            ini.readInteger(page, u"CycleNum"_s, 0));
        const auto frame = [&](int m) { return RenderedFrames::pageFrame(dir, area, k, m); };
        if (!sendFrames(sender, s, run, header, frame, width, height, false, t))
            return false;
    }
    sender.status(sender.text(t.okKey, t.okDefault));
    return true;
}

// A title is a single series of strips with one header, so its play settings come from the area's
// own section. A missing ScrWay counts as 3 here, not 0 as for pages.
bool SendTitleArea(ProgramSender &sender, int s, int p, int a, int c)
{
    const MakerTexts &t = TitleTexts;
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(6));
    const IniFile &ini = *sender.ini();
    const QString dir = SendTexts::SendImageDir(sender.host().projectFolder(), s, p, a);
    const QString area = AreaSection(s, p, a);
    const QByteArray header =
        SendTexts::pagePlayHeader(ini.readInteger(area, u"BolContinu"_s, 1), ini.readInteger(area, u"ScrWay"_s, 3),
                                  ini.readInteger(area, u"CycleSpeed"_s, 0), ini.readInteger(area, u"SleepTime"_s, 0),
                                  ini.readInteger(area, u"CycleNum"_s, 0));
    ProgramSender::PacketRun run{p - 1, c, 0};
    const auto frame = [&](int m) { return RenderedFrames::stripFrame(dir, area, m); };
    if (!sendFrames(sender, s, run, header, frame, areaExtent(ini, area, ProjectKeys::With, 0),
                    areaExtent(ini, area, ProjectKeys::Heigth, 0), false, t))
        return false;
    sender.status(sender.text(t.okKey, t.okDefault));
    return true;
}

// Uses the same strip file names as a title but the animation header, with DelayTime 100 and
// CycleNum 1 if they are not stored. The true passed to sendFrames() affects the progress marks
// alone.
bool SendAnimationArea(ProgramSender &sender, int s, int p, int a, int c)
{
    const MakerTexts &t = CartoonTexts;
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(6));
    const IniFile &ini = *sender.ini();
    const QString dir = SendTexts::SendImageDir(sender.host().projectFolder(), s, p, a);
    const QString area = AreaSection(s, p, a);
    const QByteArray header = SendTexts::animationPlayHeader(
        ini.readInteger(area, u"ScrWay"_s, 0), ini.readInteger(area, u"SleepTime"_s, 0),
        ini.readInteger(area, u"DelayTime"_s, 100), ini.readInteger(area, u"CycleSpeed"_s, 0),
        ini.readInteger(area, u"CycleNum"_s, 1));
    ProgramSender::PacketRun run{p - 1, c, 0};
    const auto frame = [&](int m) { return RenderedFrames::stripFrame(dir, area, m); };
    if (!sendFrames(sender, s, run, header, frame, areaExtent(ini, area, ProjectKeys::With, 0),
                    areaExtent(ini, area, ProjectKeys::Heigth, 0), true, t))
        return false;
    sender.status(sender.text(t.okKey, t.okDefault));
    return true;
}

// Sends the four pictures of the program's running border. They belong to the program and not to
// an area, so the settings come from its Act section and the area number is ignored.
bool SendProgramPicture(ProgramSender &sender, int s, int p, int /*a*/, int c)
{
    const MakerTexts &t = PicTexts;
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(6));
    const IniFile &ini = *sender.ini();
    const QString act = ActSection(s, p);
    const QString path = ini.readString(act, ProjectKeys::LsPath, QString());
    const int w = borderExtent(ini, act, ProjectKeys::LsWidth);
    const int h = borderExtent(ini, act, ProjectKeys::LsHeigth);
    // A border without pixels (no pattern chosen) sends four empty units and reads no picture.
    const bool empty = w <= 0 || h <= 0;
    const QString fail = sender.text(t.failKey, t.failDefault);
    ProgramSender::PacketRun run{p - 1, c, 0};
    for (int i = 1; i <= 4; ++i) {
        // Starts as a present but empty array, which passes the test below and is sent as an empty
        // unit; no value is kept for a missing or undecodable picture.
        std::optional<QByteArray> planes = QByteArray();
        if (!empty) {
            // The picture number is appended to the stored path: "liushui\zsj" gives
            // "liushui\zsj3.bmp" for the third. With w = 32 and h = 4, pictures 1 and 2 are packed
            // as 32 x 4, pictures 3 and 4 as 4 x 32.
            const QString file =
                Paths::resolve(sender.host().programFolder() + ImageFolder, path + QString::number(i) + u".bmp"_s);
            // Pictures 3 and 4 run along the other two edges: width and height exchanged.
            planes = QFileInfo(file).isFile() ? sender.packFile(file, i <= 2 ? w : h, i <= 2 ? h : w, s) : std::nullopt;
        }
        if (!planes) {
            sender.status(fail);
            return false;
        }
        if (!sender.sendUnit(s, run, *planes, fail))
            return false;
    }
    sender.status(sender.text(t.okKey, t.okDefault));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The clock-family areas.

namespace {

// One glyph area's data string as numbered packets (the one made ahead while the area's
// parameter text was sent, else made now); the success text when all were accepted.
bool sendGlyphData(ProgramSender &sender, int s, int p, int a, int c, const MakerTexts &t)
{
    ProgramSender::PacketRun run{p - 1, c, 0};
    // Takes over a unit prepared for this very screen, program and area, which saves building it
    // while the line waits.
    std::optional<QByteArray> unit = sender.takePrepared(s, p, a);
    if (!unit)
        unit = glyphAreaUnit(sender, s, p, a);
    if (!unit || !sender.sendUnit(s, run, *unit, sender.text(t.failKey, t.failDefault)))
        return false;
    sender.status(sender.text(t.okKey, t.okDefault));
    return true;
}

bool sendSensorArea(ProgramSender &sender, int s, int p, int a, int c, int marks, const MakerTexts &t)
{
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(marks));
    return sendGlyphData(sender, s, p, a, c, t);
}

} // namespace

// Sends the dial face as the first unit and then the hand pictures, each drawn and packed just
// before it is sent, so they are not all held in memory.
bool SendClockArea(ProgramSender &sender, int s, int p, int a, int c)
{
    const MakerTexts &t = PlateTexts;
    const QString sending = sender.text(t.sendingKey, t.sendingDefault);
    const QString fail = sender.text(t.failKey, t.failDefault);
    sender.status(sending + squares(2));
    const ClockData::DialSettings dial = ClockData::readDialSettings(*sender.ini(), AreaSection(s, p, a));
    const QImage face = ClockData::DrawClockDial(dial);
    // The face stays in the project's Image/Clock folder until the next send.
    const QString folder = sender.host().projectFolder() + ClockFolder;
    // mkpath() also succeeds if the folder already exists. A failure ends the area here, before
    // its first packet.
    if (!QDir().mkpath(folder)) {
        sender.host().errorBox(CreateDirError(u"Screen"_s).message());
        return false;
    }
    // A null face is not written to disk, but its unit is still built and sent below.
    if (!face.isNull())
        Canvas::saveBitmap(face, folder + u"/clock.bmp"_s);
    const ClockData::PackParams pack = ClockData::packParamsOf(*sender.ini(), s);
    // The sequence runs on over the face and all 180 hand pictures.
    ProgramSender::PacketRun run{p - 1, c, 0};
    if (!sender.sendUnit(s, run, ClockData::dialFaceUnit(dial, face, pack), fail))
        return false;
    sender.status(sending + squares(4));
    for (int n = 1; n <= 180; ++n) {
        if (!sender.sendUnit(s, run, ClockData::handUnit(ClockData::DrawClockHands(dial, n), pack), fail))
            return false;
        // The face was unit 1, so hand picture n is step n + 1: picture 1 shows one square,
        // picture 2 changes nothing and picture 11 shows six.
        if (const std::optional<QString> marks = progressMarks(n + 1, false))
            sender.status(sending + *marks);
    }
    sender.status(sender.text(t.okKey, t.okDefault));
    return true;
}

// Shows a fixed mark of six squares, since the area is one unit and has no steps to count; the
// countdown and lunar areas below work the same way with their own texts.
bool SendTimeArea(ProgramSender &sender, int s, int p, int a, int c)
{
    const MakerTexts &t = TimeTexts;
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(6));
    return sendGlyphData(sender, s, p, a, c, t);
}

bool SendCountdownArea(ProgramSender &sender, int s, int p, int a, int c)
{
    const MakerTexts &t = CountTexts;
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(5));
    return sendGlyphData(sender, s, p, a, c, t);
}

// The three sensor areas differ just in their texts and number of squares; the sensor kind is
// taken from the stored area type when the unit is built, not from the function called.
bool SendTemperatureArea(ProgramSender &sender, int s, int p, int a, int c)
{
    return sendSensorArea(sender, s, p, a, c, 4, TemperatureTexts);
}

bool SendHumidityArea(ProgramSender &sender, int s, int p, int a, int c)
{
    return sendSensorArea(sender, s, p, a, c, 3, HumidityTexts);
}

bool SendNoiseArea(ProgramSender &sender, int s, int p, int a, int c)
{
    return sendSensorArea(sender, s, p, a, c, 4, NoiseTexts);
}

bool SendLunarArea(ProgramSender &sender, int s, int p, int a, int c)
{
    const MakerTexts &t = LunarTexts;
    sender.status(sender.text(t.sendingKey, t.sendingDefault) + squares(6));
    return sendGlyphData(sender, s, p, a, c, t);
}
