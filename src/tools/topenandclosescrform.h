#pragma once
// The window OpenAndCloseScrForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TOpenAndCloseScrForm;
}

class TOpenAndCloseScrForm : public QDialog {
    Q_OBJECT
public:
    explicit TOpenAndCloseScrForm(QWidget *parent = nullptr);
    ~TOpenAndCloseScrForm() override;

private:
    std::unique_ptr<Ui::TOpenAndCloseScrForm> ui;
};

extern TOpenAndCloseScrForm *OpenAndCloseScrForm;
