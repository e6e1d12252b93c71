#pragma once
// The property frame FrameTemperature1 of the property window: the temperature readout area's fixed text, font,
// colour, unit format, correction values and sensor.

#include <QFrame>
#include <memory>

class SensorFrame;

namespace Ui {
class TFrameTemperature;
}

class TFrameTemperature : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTemperature(QWidget *parent = nullptr);
    ~TFrameTemperature() override;

    // Fills the frame from the area's keys (writes nothing) and draws the area from it.
    void LoadSensorArea(const QString &section);
    void DrawSensorArea(const QString &section);

private:
    std::unique_ptr<Ui::TFrameTemperature> ui;
    SensorFrame *Sensor;
};
