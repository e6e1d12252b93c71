#pragma once
// The window SendToAllCommForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TSendToAllCommForm;
}

class TSendToAllCommForm : public QDialog {
    Q_OBJECT
public:
    explicit TSendToAllCommForm(QWidget *parent = nullptr);
    ~TSendToAllCommForm() override;

private:
    std::unique_ptr<Ui::TSendToAllCommForm> ui;
};

extern TSendToAllCommForm *SendToAllCommForm;
