#pragma once
// The clock dialog (校时): sets the real-time clock of the selected screen's controller to a
// picked date and time, or the PC's, and saves it in the controller. The USB-disk export records
// the same request for the disk through it.

#include "platform/lazywindow.h"
#include "tools/controllertooldialog.h"

#include <memory>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace Ui {
class TAdjustDateTimeForm;
}

class TAdjustDateTimeForm : public ControllerToolDialog {
    Q_OBJECT
public:
    explicit TAdjustDateTimeForm(QWidget *parent = nullptr);
    ~TAdjustDateTimeForm() override;

    // Today's date and the current time to the second into the pickers.
    void ButGetLocatTimeClick();
    // Sends the picked date and time and saves them; the dialog stays open.
    void ButOKClick();
    void ButExitClick();
    void SetClockControlsEnabled(bool enabled);

    QGroupBox *GroupBox1;
    QLabel *LabDate;
    QDateEdit *DateTimePicker1;
    QLabel *LabTime;
    QTimeEdit *DateTimePicker2;
    QPushButton *ButGetLocatTime;
    QPushButton *ButOK;
    QPushButton *ButExit;

private:
    std::unique_ptr<Ui::TAdjustDateTimeForm> ui;
};

extern LazyWindow<TAdjustDateTimeForm> AdjustDateTimeForm;
