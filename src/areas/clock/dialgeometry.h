#pragma once
// The geometry of a clock dial, in the logical units of the dial's isotropic mapping (origin at
// the centre, y up, 1000 units = half the smaller side of the picture): the 60 marks, the three
// hands and the point rotation that places them. The card data of dial areas draws with the same
// pieces.

#include "areas/clock/clockrecords.h"

#include <QPoint>
#include <QRect>
#include <QTime>
#include <array>
#include <vector>

namespace Dial {

// Turns points in place about the origin by angle degrees, clockwise with y up:
// t = angle * 6.28318 / 360; x' = trunc(x cos t + y sin t), y' = trunc(y cos t - x sin t).
void RotatePoints(QPoint *points, int count, int angle);

struct Mark {
    int angle = 0;     // 0, 6, ... 354 degrees clockwise from 12 o'clock
    bool hour = false; // a multiple of 30 degrees
    QPoint centre;
    // Bounding box: left, top, right, bottom = left + F, top + F.
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The 60 marks for hour-mark size R: centres at 1000 - 20R, diameter 40R for hour marks, 33
// for minute marks.
std::vector<Mark> marks(int hourMarkSize);

using Hand = std::array<QPoint, 5>;
// Kites before rotation: hour (0,-150) (W,0) (0,600) (-W,0) (0,-150); minute with 700, -200 and
// V; the second hand a line from the centre to 800.
Hand hourHand(int halfWidth);
Hand minuteHand(int halfWidth);
Hand secondHand();
Hand rotated(Hand hand, int angle);

struct HandAngles {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// hour = ((hh + dh) * 30) rem 360 + (mm + dm) / 2, minute = (mm + dm) * 6, second = (ss + ds) * 6,
// the difference negated for minus; the fields are not carried into each other.
HandAngles handAngles(const QTime &time, const ClockRecords::TimeDifference &diff);

} // namespace Dial
