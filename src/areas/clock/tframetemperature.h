#pragma once
// The property frame FrameTemperature1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameTemperature;
}

class TFrameTemperature : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTemperature(QWidget *parent = nullptr);
    ~TFrameTemperature() override;

private:
    std::unique_ptr<Ui::TFrameTemperature> ui;
};
