#pragma once
// The brightness dialog (亮度调节): sets the selected screen's controller to a manual level 0-15,
// sent live when the slider is released, or to the light sensor with an offset, and saves the
// setting in the controller on OK. Each showing reads the controller's setting back first.

#include "platform/lazywindow.h"
#include "tools/controllertooldialog.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace Ui {
class TAdjustBrightForm;
}

class TAdjustBrightForm : public ControllerToolDialog {
    Q_OBJECT
public:
    explicit TAdjustBrightForm(QWidget *parent = nullptr);
    ~TAdjustBrightForm() override;

    // The request text of the checked mode: "l0,L" + level + "," or "l1,L" + value + ",".
    QString brightText() const;

    void FormShow();
    // The read-back not yet run is dropped, then the link is let go.
    void FormCloseQuery() override;
    // Reads the controller's mode and level into the controls; without an answer they stay.
    void Timer1Timer();
    // The enabled states of the checked mode.
    void RadioBAotuBrightClick();
    // The slider's level at once, unsaved (on every left-button release over the slider).
    void SendTrackBarLevel();
    // Sends the checked mode's setting and saves it; closes on success.
    void ButOkClick();
    void ButCancleClick();
    void SetBrightControlsEnabled(bool enabled);

    QGroupBox *GroupBox1;
    QRadioButton *RadioBUNAotuBright;
    QSlider *TrackBar1;
    QLabel *LabMinBright;
    QLabel *LabMaxBright;
    QRadioButton *RadioBAotuBright;
    QLabel *LabAdjustVector;
    QComboBox *CombBright;
    QLabel *Label1;
    QPushButton *ButOk;
    QPushButton *ButCancle;
    QTimer *Timer1; // one-shot, 500 ms after each showing

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TAdjustBrightForm> ui;
};

extern LazyWindow<TAdjustBrightForm> AdjustBrightForm;
