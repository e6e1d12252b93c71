#pragma once
// The property frame FrameAct1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameAct;
}

class TFrameAct : public QFrame {
    Q_OBJECT
public:
    explicit TFrameAct(QWidget *parent = nullptr);
    ~TFrameAct() override;

private:
    std::unique_ptr<Ui::TFrameAct> ui;
};
