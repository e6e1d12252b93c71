#pragma once
// The window TableTitleForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TTableTitleForm;
}

class TTableTitleForm : public QDialog {
    Q_OBJECT
public:
    explicit TTableTitleForm(QWidget *parent = nullptr);
    ~TTableTitleForm() override;

private:
    std::unique_ptr<Ui::TTableTitleForm> ui;
};

extern TTableTitleForm *TableTitleForm;
