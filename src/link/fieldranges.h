#pragma once
// What a card can hold in each number field of the frames it is sent: one row a field. Every
// builder of a frame holds its numbers to these ranges before they go out (a value outside moves
// to the nearer end of its range), and the windows that store such a number hold it the same way,
// so that what the project keeps is what the card gets.

#include <QString>
#include <QtGlobal>
#include <algorithm>

struct FieldRange {
    qint64 min;
    qint64 max;

    constexpr qint64 hold(qint64 value) const { return std::clamp(value, min, max); }
    constexpr bool holds(qint64 value) const { return value >= min && value <= max; }
    // The narrower of this range and a control's: what an edit of the field holds a typed
    // number to.
    constexpr FieldRange within(qint64 low, qint64 high) const { return {std::max(min, low), std::min(max, high)}; }
    // A run of decimal digits held to the range, as decimal text (digits beyond what 64 bits hold
    // count as the maximum). The empty text stays empty: it is a field left out.
    QString holdDigits(const QString &digits) const
    {
        if (digits.isEmpty())
            return digits;
        bool ok = false;
        const qulonglong value = digits.toULongLong(&ok);
        const qint64 held = !ok || value > qulonglong(max) ? max : hold(qint64(value));
        return QString::number(held);
    }
};

namespace FieldRanges {

// ---- Screen parameter block (command 10), by tag letter
inline constexpr FieldRange ScreenSize{8, 4096}; // W, H: pixels, as the settings cut them
inline constexpr FieldRange CardAddress{1, 255}; // A: the card-address list
inline constexpr FieldRange ScanExponent{0, 4};  // L, l: 2 to this power, 1..16
inline constexpr FieldRange Wiring{0, 1};        // Z
inline constexpr FieldRange Fold{0, 2};          // z: 2 to (this + 2), 4..16
inline constexpr FieldRange RowAdjust{0, 14};    // V: -7..+7
inline constexpr FieldRange Str{0, 255};         // S: one byte
inline constexpr FieldRange ColourMode{1, 2};    // c: single or two colours
inline constexpr FieldRange DataDirection{0, 1}; // m
inline constexpr FieldRange DotClock{0, 2};      // f
inline constexpr FieldRange Split{0, 1};         // s
inline constexpr FieldRange RowBlanking{0, 3};   // o
inline constexpr FieldRange CodingType{0, 2};    // M
inline constexpr FieldRange UdpPort{1, 65535};   // P, and every stored "Port"
inline constexpr FieldRange AddressPart{0, 255}; // each of the four numbers of I, G, n

// ---- Program parameter text (command 24, "P...")
inline constexpr FieldRange ProgramIndex{0, 7};    // 8 programs a screen
inline constexpr FieldRange AreaCount{0, 8};       // 8 areas a program; also the area counter
inline constexpr FieldRange PlayLength{0, 65535};  // "FixLength", seconds
inline constexpr FieldRange BorderPattern{0, 23};  // "play": the 24 patterns
inline constexpr FieldRange BorderSpeed{0, 19};    // "speed": the 20 speeds
inline constexpr FieldRange BorderDirection{0, 1}; // "fangxiang"

// ---- Area parameter text (command 24, "E...")
inline constexpr FieldRange AreaPlace{0, 4096};     // "left", "top", "with", "heigth"
inline constexpr FieldRange PictureCount{0, 65535}; // pictures of the area

// ---- Play headers in front of pictures (command 26), 8 bytes
inline constexpr FieldRange Continuous{0, 1};   // page: bit 7 of byte 1
inline constexpr FieldRange PageEffect{0, 127}; // page: bits 0..6 of byte 1, "ScrWay"
inline constexpr FieldRange Byte{0, 255};       // one byte: speeds, the animation's effect and pause
inline constexpr FieldRange Word{0, 65535};     // two bytes: repeat counts, the animation's delay
inline constexpr FieldRange StayTime{0, 1310};  // "SleepTime", as stored: sent x 50 in two bytes

// ---- Controller settings texts (commands 20 and 12)
inline constexpr FieldRange BrightLevel{0, 15}; // "l0,L": the manual level
inline constexpr FieldRange AutoBright{0, 7};   // "l1,L": the sensor's offset 0-6 (3 the middle); 7 for none chosen
inline constexpr FieldRange LockDays{0, 366};   // "T1-": days of use before the card locks

} // namespace FieldRanges
