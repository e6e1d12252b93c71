#pragma once
// The property frame FrameCountdown1 of the property window: the countdown's target date and
// time, the units shown, and the fonts, colours and places of the count and the fixed text.
// Every change stores all the area's keys and redraws it.

#include "areas/clock/clockframes.h"

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameCountdown;
}

class TFrameCountdown : public QFrame {
    Q_OBJECT
public:
    explicit TFrameCountdown(QWidget *parent = nullptr);
    ~TFrameCountdown() override;

    void LoadCountdownArea(const QString &section); // writes nothing
    void DrawCountdownArea(const QString &section); // with the frame's values
    void CombFontNameChange();

    ClockFrames::CountdownFrame values() const;

private:
    void apply(const ClockFrames::CountdownFrame &f);

    std::unique_ptr<Ui::TFrameCountdown> ui;
    bool m_loading = false;
};
