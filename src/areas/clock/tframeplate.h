#pragma once
// The property frame FramePlate1 of the property window: the clock dial's marks, hands, their
// colours and sizes, the background text and the time difference. Every change stores all the
// area's keys and redraws the dial.

#include "areas/clock/clockframes.h"

#include <QFrame>
#include <memory>

namespace Ui {
class TFramePlate;
}

class TFramePlate : public QFrame {
    Q_OBJECT
public:
    explicit TFramePlate(QWidget *parent = nullptr);
    ~TFramePlate() override;

    void LoadPlateArea(const QString &section); // writes nothing
    void DrawPlateArea(const QString &section); // with the frame's values
    void CombNumColorChange();

    ClockFrames::PlateFrame values() const;

private:
    void apply(const ClockFrames::PlateFrame &f);

    std::unique_ptr<Ui::TFramePlate> ui;
    bool m_loading = false;
};
