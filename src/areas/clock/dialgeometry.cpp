/*
 * Computes the marks and hands of a dial as integer points. Shapes are laid out pointing to 12
 * o'clock and then turned by RotatePoints, which marks and hands share; handAngles supplies the
 * hands' angles.
 */
#include "areas/clock/dialgeometry.h"

#include <cmath>

namespace Dial {

void RotatePoints(QPoint *points, int count, int angle)
{
    const double t = angle * 6.28318 / 360.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x();
        const double y = points[i].y();
        // Truncation makes results depend on the shortened 2 pi: a quarter turn takes (0, 940) to
        // (939, 0), as the sine falls just short of 1.
        points[i] = QPoint(int(std::trunc(x * c + y * s)), int(std::trunc(y * c - x * s)));
    }
}

std::vector<Mark> marks(int hourMarkSize)
{
    std::vector<Mark> out;
    out.reserve(60);
    for (int a = 0; a < 360; a += 6) {
        Mark m;
        m.angle = a;
        m.hour = a % 30 == 0;
        QPoint p(0, 1000 - hourMarkSize * 20);
        RotatePoints(&p, 1, a);
        m.centre = p;
        // Size 3 gives centres at 940 and a diameter of 120, so hour marks reach exactly 1000, the
        // edge of the dial.
        const int f = m.hour ? hourMarkSize * 40 : 33;
        m.left = p.x() - f / 2;
        m.top = p.y() - f / 2;
        m.right = m.left + f;
        m.bottom = m.top + f;
        out.push_back(m);
    }
    return out;
}

Hand hourHand(int w)
{
    return {QPoint(0, -150), QPoint(w, 0), QPoint(0, 600), QPoint(-w, 0), QPoint(0, -150)};
}

Hand minuteHand(int v)
{
    return {QPoint(0, -200), QPoint(v, 0), QPoint(0, 700), QPoint(-v, 0), QPoint(0, -200)};
}

Hand secondHand()
{
    return {QPoint(0, 0), QPoint(0, 0), QPoint(0, 0), QPoint(0, 0), QPoint(0, 800)};
}

Hand rotated(Hand hand, int angle)
{
    RotatePoints(hand.data(), int(hand.size()), angle);
    return hand;
}

HandAngles handAngles(const QTime &time, const ClockRecords::TimeDifference &diff)
{
    const ClockRecords::TimeDifference held = ClockRecords::heldTimeDifference(diff);
    const int sign = held.plus() ? 1 : -1;
    const int dh = sign * held.hours, dm = sign * held.minutes, ds = sign * held.seconds;
    HandAngles a;
    // Half a degree per minute, rounded to whole degrees. 10:40 plus 30 minutes gives 300 + 35 =
    // 335, the same as 11:10, so no carry is needed.
    a.hour = ((time.hour() + dh) * 30) % 360 + (time.minute() + dm) / 2;
    a.minute = (time.minute() + dm) * 6;
    a.second = (time.second() + ds) * 6;
    return a;
}

} // namespace Dial
