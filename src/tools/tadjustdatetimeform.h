#pragma once
// The window AdjustDateTimeForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TAdjustDateTimeForm;
}

class TAdjustDateTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdjustDateTimeForm(QWidget *parent = nullptr);
    ~TAdjustDateTimeForm() override;

private:
    std::unique_ptr<Ui::TAdjustDateTimeForm> ui;
};

extern TAdjustDateTimeForm *AdjustDateTimeForm;
