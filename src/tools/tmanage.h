#pragma once
// The window Manage.

#include <QDialog>
#include <memory>

namespace Ui {
class TManage;
}

class TManage : public QDialog {
    Q_OBJECT
public:
    explicit TManage(QWidget *parent = nullptr);
    ~TManage() override;

private:
    std::unique_ptr<Ui::TManage> ui;
};

extern TManage *Manage;
