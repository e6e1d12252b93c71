#pragma once
// The window detection.

#include <QDialog>
#include <memory>

namespace Ui {
class Tdetection;
}

class Tdetection : public QDialog {
    Q_OBJECT
public:
    explicit Tdetection(QWidget *parent = nullptr);
    ~Tdetection() override;

private:
    std::unique_ptr<Ui::Tdetection> ui;
};

extern Tdetection *detection;
