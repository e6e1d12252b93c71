#pragma once
// The property frame FrameNoise1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameNoise;
}

class TFrameNoise : public QFrame {
    Q_OBJECT
public:
    explicit TFrameNoise(QWidget *parent = nullptr);
    ~TFrameNoise() override;

private:
    std::unique_ptr<Ui::TFrameNoise> ui;
};
