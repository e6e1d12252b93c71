#pragma once
// The window TableForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TTableForm;
}

class TTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TTableForm(QWidget *parent = nullptr);
    ~TTableForm() override;

private:
    std::unique_ptr<Ui::TTableForm> ui;
};

extern TTableForm *TableForm;
