#pragma once
// The property frame FrameHum1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameHum;
}

class TFrameHum : public QFrame {
    Q_OBJECT
public:
    explicit TFrameHum(QWidget *parent = nullptr);
    ~TFrameHum() override;

private:
    std::unique_ptr<Ui::TFrameHum> ui;
};
