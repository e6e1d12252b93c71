#pragma once
// The property frame FrameLunarCalendar1 of the property window.

#include <QFrame>
#include <memory>

namespace Ui {
class TFrameLunarCalendar;
}

class TFrameLunarCalendar : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLunarCalendar(QWidget *parent = nullptr);
    ~TFrameLunarCalendar() override;

private:
    std::unique_ptr<Ui::TFrameLunarCalendar> ui;
};
