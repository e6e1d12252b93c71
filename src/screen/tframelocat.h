#pragma once
// The property frame FrameLocat1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameLocat;
}

class TFrameLocat : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLocat(QWidget *parent = nullptr);
    ~TFrameLocat() override;

private:
    std::unique_ptr<Ui::TFrameLocat> ui;
};
