#pragma once
// The property frame FrameHum1 of the property window: the humidity readout area's fixed text, font,
// colour, unit format, correction values and sensor.

#include <QFrame>
#include <memory>

class SensorFrame;

namespace Ui {
class TFrameHum;
}

class TFrameHum : public QFrame {
    Q_OBJECT
public:
    explicit TFrameHum(QWidget *parent = nullptr);
    ~TFrameHum() override;

    // Fills the frame from the area's keys (writes nothing) and draws the area from it.
    void LoadSensorArea(const QString &section);
    void DrawSensorArea(const QString &section);

private:
    std::unique_ptr<Ui::TFrameHum> ui;
    SensorFrame *Sensor;
};
