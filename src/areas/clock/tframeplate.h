#pragma once
// The property frame FramePlate1 of the property window.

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

private:
    std::unique_ptr<Ui::TFramePlate> ui;
};
