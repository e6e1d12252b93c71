#pragma once
// The data makers of the area types: each sends the data of one area (after its parameter text)
// as numbered data packets and returns true when every packet was accepted. The table of makers
// by AreaType is in areamakers.cpp.

#include <QByteArray>
#include <QString>
#include <optional>

class ProgramSender;

using AreaMaker = bool (*)(ProgramSender &sender, int s, int p, int a, int c);

// The maker of an AreaType; nullptr for a type whose area goes out with its parameter text only.
AreaMaker areaMakerOf(int type);

// Text-and-picture pages (types 2, 3, 4), scrolling titles (5), animations (11).
bool SendPageArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendTitleArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendAnimationArea(ProgramSender &sender, int s, int p, int a, int c);
// The clock-family areas: the dial's face and 180 hand pictures (7), the glyph data of time (6),
// countdown (8), temperature (9), humidity (10), noise (12) and lunar-calendar (13) areas.
bool SendClockArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendTimeArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendCountdownArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendTemperatureArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendHumidityArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendNoiseArea(ProgramSender &sender, int s, int p, int a, int c);
bool SendLunarArea(ProgramSender &sender, int s, int p, int a, int c);
// The four pictures of the program's running border.
bool SendProgramPicture(ProgramSender &sender, int s, int p, int a, int c);

// The glyph-data areas: time (6), countdown (8), temperature (9), humidity (10), noise (12) and
// lunar calendar (13).
bool isGlyphAreaType(int type);
// The data unit of glyph area a (its pictures drawn and packed, as its maker sends it); nullopt
// for an area of another type.
std::optional<QByteArray> glyphAreaUnit(ProgramSender &sender, int s, int p, int a);

// The progress marks shown before frame m of a page or title (m mod 12) or an animation (m mod 6);
// nullopt where a page or title frame leaves the text as it is.
std::optional<QString> progressMarks(int m, bool animation);
