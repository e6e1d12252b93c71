#pragma once
// The property frame FrameTitle1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameTitle;
}

class TFrameTitle : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTitle(QWidget *parent = nullptr);
    ~TFrameTitle() override;

private:
    std::unique_ptr<Ui::TFrameTitle> ui;
};
