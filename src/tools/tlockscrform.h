#pragma once
// The screen lock dialog (锁屏): locks the selected screen's controller with a password for a
// number of days of use, unlocks it with the password, or changes the password. The controller
// keeps the password and the days; the program stores and checks neither.

#include "platform/lazywindow.h"
#include "tools/controllertooldialog.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TLockScrForm;
}

class TLockScrForm : public ControllerToolDialog {
    Q_OBJECT
public:
    explicit TLockScrForm(QWidget *parent = nullptr);
    ~TLockScrForm() override;

    // Empties the three password edits and enables the inputs of the checked operation.
    void RadioBLockScrClick();
    // Checks the inputs, runs the checked operation and shows its result.
    void ButSureClick();

    QGroupBox *GroupBox1;
    QRadioButton *RadioBLockScr;
    QRadioButton *RadioBUnLockScr;
    QRadioButton *RadioBChangPwd;
    QGroupBox *GroupBox2;
    QLabel *LabelPwd;
    QLineEdit *EditPwd;
    QLabel *LabelLockDay;
    QLineEdit *EditLockDay;
    QLabel *LabelOldPwd;
    QLineEdit *EditOldPwd;
    QLabel *LabelNewPwd;
    QLineEdit *EditNewPwd;
    QPushButton *ButSure;
    QPlainTextEdit *MemoWarn;

private:
    void runOperation();

    std::unique_ptr<Ui::TLockScrForm> ui;
};

extern LazyWindow<TLockScrForm> LockScrForm;
