#pragma once
// The property frame FrameNoise1 of the property window: the noise readout area's fixed text, font,
// colour, unit format, correction values and sensor.

#include <QFrame>
#include <memory>

class SensorFrame;

namespace Ui {
class TFrameNoise;
}

class TFrameNoise : public QFrame {
    Q_OBJECT
public:
    explicit TFrameNoise(QWidget *parent = nullptr);
    ~TFrameNoise() override;

    // Fills the frame from the area's keys (writes nothing) and draws the area from it.
    void LoadSensorArea(const QString &section);
    void DrawSensorArea(const QString &section);

private:
    std::unique_ptr<Ui::TFrameNoise> ui;
    SensorFrame *Sensor;
};
