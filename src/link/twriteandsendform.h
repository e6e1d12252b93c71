#pragma once
// The window WriteAndSendForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TWriteAndSendForm;
}

class TWriteAndSendForm : public QDialog {
    Q_OBJECT
public:
    explicit TWriteAndSendForm(QWidget *parent = nullptr);
    ~TWriteAndSendForm() override;

private:
    std::unique_ptr<Ui::TWriteAndSendForm> ui;
};

extern TWriteAndSendForm *WriteAndSendForm;
