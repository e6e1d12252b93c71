#pragma once
// The time area's layout: where the fixed text, date, week and time go inside the area, in
// single-line mode (side by side) or multi-line mode (one under the other). Texts are measured
// character by character in the area's one font.

#include "platform/canvas.h"

#include <QString>

struct TimeLayoutInput {
    int width = 64;  // W
    int height = 64; // H
    int spacing = 0; // s
    bool singleLine = false;
    QString fontName;
    int fontSize = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString fixedText; // empty: no fixed text
    bool dateShown = false;
    QString datePattern; // measured as it stands: a pattern is as long as its text
    bool weekShown = false;
    QString weekSample; // the week list's text, or today's English name for format 2
    bool timeShown = false;
    QString timePattern;
    bool swapDateWeek = false;
    bool alignLeft = false;
    bool alignCentre = false;
    bool alignRight = false;
};

struct TimeLayout {
    // Stored positions.
    int xT = 0, yT = 0, xD = 0, yD = 0, xW = 0, yW = 0, xM = 0, yM = 0;
    // Drawn positions of date and time (single-line, bold and right: 10 and 8 further left).
    int drawXD = 0, drawXM = 0;
};

// Width (sum of the characters' widths) and height (of the last character) of a text.
struct TextSize {
    int width = 0;
    int height = 0;
};
TextSize measureTimeText(const QString &text, const FontSpec &font, const TextMetrics &metrics);

TimeLayout layoutTimeArea(const TimeLayoutInput &in, const TextMetrics &metrics);
