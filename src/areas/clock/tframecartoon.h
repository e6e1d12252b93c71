#pragma once
// The property frame FrameCartoon1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameCartoon;
}

class TFrameCartoon : public QFrame {
    Q_OBJECT
public:
    explicit TFrameCartoon(QWidget *parent = nullptr);
    ~TFrameCartoon() override;

private:
    std::unique_ptr<Ui::TFrameCartoon> ui;
};
