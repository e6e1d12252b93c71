#pragma once
// The window AdjustBrightForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TAdjustBrightForm;
}

class TAdjustBrightForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdjustBrightForm(QWidget *parent = nullptr);
    ~TAdjustBrightForm() override;

private:
    std::unique_ptr<Ui::TAdjustBrightForm> ui;
};

extern TAdjustBrightForm *AdjustBrightForm;
