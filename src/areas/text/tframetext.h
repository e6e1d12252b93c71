#pragma once
// The property frame FrameText1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameText;
}

class TFrameText : public QFrame {
    Q_OBJECT
public:
    explicit TFrameText(QWidget *parent = nullptr);
    ~TFrameText() override;

private:
    std::unique_ptr<Ui::TFrameText> ui;
};
