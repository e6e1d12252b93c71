#pragma once
// The property frame FrameTime1 of the property window.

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

private:
    std::unique_ptr<Ui::TFrameTime> ui;
};
