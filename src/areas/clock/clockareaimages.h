#pragma once
// Draws a clock-family area (time, dial, countdown, sensors, animation, lunar calendar) into its
// area image on the simulated screen, with the settings its keys hold (the frames' loader
// defaults for missing keys), or with settings a frame passes. The lunar drawing also sets the
// main window's IsLeapMonth.

#include "areas/clock/clockrenderers.h"

#include <QString>

class AreaImage;

namespace ClockAreaImages {

// The area image named section, or nothing.
AreaImage *areaImage(const QString &section);

// Redraws an area of type 6 to 13 from its keys; false for other types or a missing image.
bool drawFromKeys(int areaType, const QString &section);

void drawTime(const QString &section, const TimeAreaSettings &s);
void drawPlate(const QString &section, const PlateAreaSettings &s);
void drawCountdown(const QString &section, const CountdownAreaSettings &s);
void drawSensor(const QString &section, SensorKind kind, const SensorAreaSettings &s);
void drawLunar(const QString &section, const LunarAreaSettings &s);
// Returns the clip's frame count (for the frame's count label).
int drawCartoon(const QString &section, const QString &path, bool invert);

} // namespace ClockAreaImages
