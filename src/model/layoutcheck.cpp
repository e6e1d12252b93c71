/*
 * Tests the areas of a screen against each other and against the screen edge or running border,
 * and rescales a program's areas to fit inside such a border. The tests read rectangles through
 * ProjectFile's bounded readers and return ready message text; bounds are looked at once
 * firstOverlap has found nothing. The fit makes each scale factor as cut decimal text, reads that
 * text back, and multiplies the stored area keys by it within one batch.
 */
#include "model/layoutcheck.h"

#include "model/projectfile.h"
#include "platform/inifile.h"
#include "platform/integertext.h"

#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace LayoutCheck {

namespace {

struct Box {
    qint64 left, top, with, heigth;
};

// Missing size keys count as 0 here, not as the 512 that fitAreasToBorder assumes. A box of size 0
// still overlaps another when it starts strictly inside it.
Box readBox(const IniFile &ini, const QString &section)
{
    const QRect r = areaRect(ini, section, 0, 0);
    return {r.left(), r.top(), r.width(), r.height()};
}

// Edges that only touch do not overlap.
bool overlap(const Box &j, const Box &k)
{
    // On each axis the box that starts first must reach past the start of the other. With left 0,
    // width 64 and a neighbour at left 64, the test 64 - 0 < 64 fails, so areas side by side pass.
    const bool vertical = j.top >= k.top ? j.top - k.top < k.heigth : k.top - j.top < j.heigth;
    const bool horizontal = j.left <= k.left ? k.left - j.left < j.with : j.left - k.left < k.with;
    return vertical && horizontal;
}

// The common start of the messages; callers append the area number and the kind of problem.
QString where(const IniFile &ini, int s, int p)
{
    return ini.readString(ScrSection(s), ProjectKeys::Name, QString()) + u"包含的"_s +
           ini.readString(ActSection(s, p), ProjectKeys::Name, QString()) + u"中区域"_s;
}

int clampToInt(long double v)
{
    // Written as a negated comparison so that NaN lands here too and is not cast to int, which
    // would be undefined.
    if (!(v >= std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(v);
}

// Down to an even number, negative odd numbers included (-3 becomes -4).
int even(int v)
{
    // The remainder of a negative odd number is -1 in C++, so the test is against 0 rather than 1;
    // 7 becomes 6.
    return v % 2 != 0 && v != std::numeric_limits<int>::min() ? v - 1 : v;
}

} // namespace

// Each pair is compared once, with j < k, so the message names the lower area number first. Areas
// of different programs are not compared with each other.
std::optional<QString> firstOverlap(const IniFile &ini, int s)
{
    const int programs = programCount(ini, s);
    for (int p = 1; p <= programs; ++p) {
        const int areas = areaCount(ini, s, p);
        for (int j = 1; j < areas; ++j)
            for (int k = j + 1; k <= areas; ++k)
                if (overlap(readBox(ini, AreaSection(s, p, j)), readBox(ini, AreaSection(s, p, k))))
                    return where(ini, s, p) + QString::number(j) + u"与"_s + QString::number(k) + u"重叠"_s;
    }
    return std::nullopt;
}

std::optional<QString> checkScreenLayout(const IniFile &ini, int s)
{
    if (std::optional<QString> problem = firstOverlap(ini, s))
        return problem;
    const int programs = programCount(ini, s);
    const qint64 w = screenExtent(ini, s, ProjectKeys::ScrWidth, 512);
    const qint64 h = screenExtent(ini, s, ProjectKeys::ScrHeigth, 128);
    for (int p = 1; p <= programs; ++p) {
        const int areas = areaCount(ini, s, p);
        const QString act = ActSection(s, p);
        for (int m = 1; m <= areas; ++m) {
            const Box a = readBox(ini, AreaSection(s, p, m));
            // Exactly 1 turns the border on; for other values the bare screen edges are the limit.
            if (ini.readInteger(act, ProjectKeys::Display, 0) == 1) {
                const qint64 d = borderExtent(ini, act, ProjectKeys::LsHeigth);
                // Touching the border's inner edge is allowed. On a screen 128 wide with d = 8,
                // left 8 and width 112 end at 120 and pass, while width 113 fails.
                if (!(a.top >= d && a.top + a.heigth <= h - d && a.left >= d && a.left + a.with <= w - d))
                    return where(ini, s, p) + QString::number(m) + u"与流水边框重叠"_s;
            } else if (!(a.top >= 0 && a.top + a.heigth <= h && a.left >= 0 && a.left + a.with <= w)) {
                return where(ini, s, p) + QString::number(m) + u"超出屏体"_s;
            }
        }
    }
    return std::nullopt;
}

namespace {

QString factorText(qint64 size, qint64 border, int chars)
{
    // The rounding to float reaches the result: 160 with border 8 gives 0.9, which as a float
    // prints as 0.899999976158142 and is cut to "0.8999" at 6 characters. Size must not be 0;
    // fitAreasToBorder returns before that can happen.
    const float factor = float(double(size - 2 * border) / double(size));
    // Fixed notation, at most 15 significant digits, no trailing zeros.
    const double value = factor;
    int decimals = 15;
    // A border of half the size gives factor 0, which has no logarithm.
    if (value != 0) {
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        decimals = std::max(0, 15 - exponent - 1);
    }
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // Cuts without rounding, and the leading "0." counts towards the length: 0.96875 becomes
    // "0.9687" at 6 characters and "0.968" at 5.
    text.truncate(chars);
    return text;
}

// Read back in extended precision, as the class library does, whatever the locale.
long double extendedOf(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    long double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return error == std::errc() ? value : 0.0L;
}

} // namespace

double fitFactor(qint64 size, qint64 border, int chars)
{
    return double(extendedOf(factorText(size, border, chars)));
}

void fitAreasToBorder(IniFile &ini, int b, const QString &act, const QString &scr)
{
    // Both sizes are converted before the first write, so a failure leaves the areas untouched.
    // They are taken as stored, without the bounds of screenExtent.
    const int w = strToInt(ini.readString(scr, ProjectKeys::ScrWidth, u"512"_s));
    const int h = strToInt(ini.readString(scr, ProjectKeys::ScrHeigth, u"128"_s));
    if (w <= 0 || h <= 0)
        return; // no factor exists for an empty screen
    // The factors are read back from their text: long double, as the class library computes.
    const long double fx = extendedOf(factorText(w, b, 6));
    const long double fy = extendedOf(factorText(h, b, 5));
    const int areas = areaCount(ini, act);
    IniFile::Batch batch(ini);
    for (int a = 1; a <= areas; ++a) {
        const QString area = act + u't' + QString::number(a);
        // Read as stored: a negative odd size steps to the next lower even one like any other,
        // and the products are taken in long double and held within int before they are written.
        const int left = ini.readInteger(area, ProjectKeys::Left, 0);
        const int top = ini.readInteger(area, ProjectKeys::Top, 0);
        const int with = ini.readInteger(area, ProjectKeys::With, 512);
        const int heigth = ini.readInteger(area, ProjectKeys::Heigth, 512);
        // On a screen 512 wide with b = 8 the factor is 0.9687: an area of left 0 and width 512
        // gets floor(495.97) = 495, then 494, and left 8, so it ends at 502, inside 504. The
        // results replace the stored values, so a second call shrinks the areas again.
        ini.writeInteger(area, ProjectKeys::With, even(clampToInt(std::floor(with * fx))));
        ini.writeInteger(area, ProjectKeys::Heigth, even(clampToInt(std::floor(heigth * fy))));
        ini.writeInteger(area, ProjectKeys::Left, clampToInt(std::floor(left * fx) + b));
        ini.writeInteger(area, ProjectKeys::Top, clampToInt(std::floor(top * fy) + b));
    }
    batch.end();
}

} // namespace LayoutCheck
