#pragma once
// The model window (请求型号): model, version, capacity and fixed version of the last model reply.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TForm_Type;
}

class TForm_Type : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Type(QWidget *parent = nullptr);
    ~TForm_Type() override;

    // Shows the sending window's texts of the last model reply.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TForm_Type> ui;
};

extern LazyWindow<TForm_Type> Form_Type;
