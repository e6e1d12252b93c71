#pragma once
// The property frame FrameCountdown1 of the property window.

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

private:
    std::unique_ptr<Ui::TFrameCountdown> ui;
};
