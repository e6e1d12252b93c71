#pragma once
// What the property window shows for the selected node, read from the project file: the screen
// summary, the program's play settings and running border, and an area's name and rectangle.

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <functional>
#include <optional>

class IniFile;

namespace SelectionDisplay {

// A language text by key, or the built-in text when the language file lacks it.
using Translate = std::function<QString(const QString &key, const QString &builtin)>;

struct ScreenSummary {
    QString Label1, Label3, Label6, Label9, Label10, Label11, Label12, Lab_jiColor;
    QString Label4;                // empty for a network screen
    QString Label7;                // the screen's own card address, serial or network
    std::optional<QString> Label8; // IP address, shown for a network screen only
    int width = 512, height = 256; // the screen window's size
};
ScreenSummary screenSummary(const IniFile &ini, int s, const Translate &tr);

// The baud rate of a "Baud" index: 0 .. 3, anything else 115200.
QString baudText(int index);

struct ProgramSettings {
    QString name;
    int playType = 0; // 0 fixed length, 1 on a schedule, other values leave the controls alone
    QString fixLength;
    QDate fixDate1, fixDate2;
    QTime fixTime1, fixTime2;
    std::array<bool, 7> week{}; // Monday .. Sunday (CheckBWeek1 .. CheckBWeek7)
    bool compareDate = false;
};
// The play settings of program (s, p); dates and times default to `now`.
ProgramSettings programSettings(const IniFile &ini, int s, int p, const QDateTime &now);

// The border pattern list's index of a stored "play" (0 and 2 exchanged) and back.
int patternIndexOfPlay(int play);
int playOfPatternIndex(int index);

struct BorderChoice {
    bool shown = false; // "display" is 1
    int pattern = -1;   // index into the pattern list
    int speed = 0;
    int direction = 0;
};
// The running border of a program section; "display" read with defaultDisplay (0 at program
// level, 1 at area level).
BorderChoice borderChoice(const IniFile &ini, const QString &act, int defaultDisplay);

struct AreaLocation {
    QString name;
    int left = 0, top = 0, with = 0, heigth = 0;
    int type = 0;
};
AreaLocation areaLocation(const IniFile &ini, int s, int p, int a);

} // namespace SelectionDisplay
