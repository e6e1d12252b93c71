#pragma once
// What the program frame stores: a program's name, play mode, schedule and running border, all
// written at every change, and whether a new border squeezes the program's areas.

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

class IniFile;

namespace ProgramFrame {

struct State {
    QString name;
    bool fixedLength = true; // RadFixLen
    bool onSchedule = false; // RadFixTime
    QString fixLength;
    QDate date1, date2;
    QTime time1, time2;
    std::array<bool, 7> week{}; // Monday .. Sunday
    bool compareDate = false;
    bool borderShown = false;
    int pattern = -1; // index in the pattern list
    int speed = 0;
    int direction = 0;
    int patternWidth = 0, patternHeight = 0;
    QString patternPath; // "liushui\" + name
};

// "StrWeek": Sunday, Monday .. Saturday, then the date-range flag, "0"/"1" joined by "-".
QString strWeek(const std::array<bool, 7> &week, bool compareDate);

// Writes the program's keys from the frame's state, in the frame's order, in one batch. With the
// border off "play", "speed", "fangxiang" and "lspath" keep their stored values.
void store(IniFile &ini, const QString &act, const State &state);

// True when an area of the program lies on a border of thickness b round a screen of w x h.
bool areaOnBorder(const IniFile &ini, int s, int p, int b, int w, int h);

} // namespace ProgramFrame
