#pragma once
// The property frame FrameTime1 of the property window: the time area's fixed text, date, week
// and time with their formats and colours, one font, alignment, spacing, single- or multi-line
// layout and time difference. Every change lays the area out again, stores all its keys and
// redraws it.

#include "areas/clock/clockframes.h"

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameTime;
}

class TFrameTime : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTime(QWidget *parent = nullptr);
    ~TFrameTime() override;

    // Fills the frame from the area's keys; writes nothing.
    void LoadTimeArea(const QString &section);
    // Draws the area with the positions stored in its keys.
    void DrawTimeArea(const QString &section);
    // The change handler of every control.
    void CombTextFontNameChange();

    ClockFrames::TimeFrame values() const;
    // The frame's controls (ui_tframetime.h): the tree window shows the fixed text at a selection.
    const Ui::TFrameTime &controls() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(const ClockFrames::TimeFrame &f);

    std::unique_ptr<Ui::TFrameTime> ui;
    bool m_loading = false;
};
