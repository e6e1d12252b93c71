#pragma once
// The window CardInfoForm.

#include "platform/lazywindow.h"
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

extern LazyWindow<TCardInfoForm> CardInfoForm;
