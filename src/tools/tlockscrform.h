#pragma once
// The window LockScrForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TLockScrForm;
}

class TLockScrForm : public QDialog {
    Q_OBJECT
public:
    explicit TLockScrForm(QWidget *parent = nullptr);
    ~TLockScrForm() override;

private:
    std::unique_ptr<Ui::TLockScrForm> ui;
};

extern TLockScrForm *LockScrForm;
