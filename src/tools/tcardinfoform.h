#pragma once
// The window CardInfoForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TCardInfoForm;
}

class TCardInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TCardInfoForm(QWidget *parent = nullptr);
    ~TCardInfoForm() override;

private:
    std::unique_ptr<Ui::TCardInfoForm> ui;
};

extern TCardInfoForm *CardInfoForm;
