#pragma once
// The property frame FrameLunarCalendar1 of the property window: the lunar-calendar area's fixed
// text, lunar date line, solar term and festival, each with its own font, colour, place and
// styles on its own tab, and the time difference. Every change stores all the area's keys and
// redraws it.

#include "areas/clock/clockframes.h"

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameLunarCalendar;
}

class TFrameLunarCalendar : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLunarCalendar(QWidget *parent = nullptr);
    ~TFrameLunarCalendar() override;

    void LoadLunarArea(const QString &section); // writes nothing
    void DrawLunarArea(const QString &section); // each part from its own tab
    void CombTextFontNameChange();

    ClockFrames::LunarFrame values() const;

private:
    void apply(const ClockFrames::LunarFrame &f);

    std::unique_ptr<Ui::TFrameLunarCalendar> ui;
    bool m_loading = false;
};
