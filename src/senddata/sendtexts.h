#pragma once
// What goes to the card when a program is sent, as pure functions of the project file: the
// program, area and running-border parameter texts (command 24), the play header in front of
// every picture, the data packet (command 26) and the cutting of a unit of data into packets.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class IniFile;

namespace SendTexts {

// The folder of area a's send pictures: projectFolder (with its closing "/") + "Image/Screen" s
// + "/Act" p + "/Area" a + "/".
QString SendImageDir(const QString &projectFolder, int s, int p, int a);
// The number of "*.bmp" files in a folder (0 when it does not exist).
int countBitmaps(const QString &folder);

// "P<index>-<areas>-<mode><schedule><border>,". nullopt when a key that goes into the text is
// not what the program frame writes ("FixLength" and "play" digits, "speed" and "fangxiang"
// digits or empty, "StrWeek" eight 0/1 flags joined by "-"): such a text could carry items of
// its own, so the program is refused.
std::optional<QString> programParamText(const IniFile &ini, int s, int p, const QDateTime &now);

// Area kind code of an AreaType; countdown areas (8) are 5 while their target lies ahead of now.
int areaKindCode(const IniFile &ini, const QString &areaSection, const QDateTime &now);
// Picture count of the area text: the bitmaps of the area's folder for kind 1, 181 for clock
// dials, else 0.
int pictureCount(int kindCode, const QString &sendImageDir);

// "E<index>-<counter>-<left>-<top>-<with>-<heigth>-<kind>-<pictures>,".
QString areaParamText(const IniFile &ini, int s, int p, int a, int counter, const QString &projectFolder,
                      const QDateTime &now);
// The running border's text: counter "Dnum", left and top of the area sent last, the pattern's
// "lswidth" and "lsheigth", kind 0, one picture.
QString borderParamText(const IniFile &ini, int s, int p, int lastArea, int counter);

// The 8 bytes in front of a text-and-picture or title picture.
QByteArray pagePlayHeader(int bolContinu, int scrWay, int cycleSpeed, int sleepTime, int cycleNum);
// The 8 bytes in front of an animation frame.
QByteArray animationPlayHeader(int scrWay, int sleepTime, int delayTime, int cycleSpeed, int cycleNum);

// Data of one command-26 request: program index, area counter, sequence and chunk length (at
// least four digits each for the last two), then the chunk's raw bytes.
QByteArray AreaDataPacket(int programIndex, int counter, int sequence, QByteArrayView chunk);

// A unit of data cut into chunks of at most frameLength bytes; an empty unit is one empty chunk.
QList<QByteArray> cutUnit(const QByteArray &unit, int frameLength);

// The packet size of screen s: its "Framelength" (default 256); `fallback` when the value is no
// usable size.
int frameLengthOf(const IniFile &ini, int s, int fallback);

} // namespace SendTexts
