#pragma once
// The timed on/off dialog (定时开关机): switches the selected screen's display on or off at once,
// or sends its controller a schedule that switches the display on and off at set times (once,
// every day, every month or on chosen weekdays). Each showing reads the controller's schedule
// back into the controls. The USB-disk export fills the same controls and sends through it.

#include "platform/lazywindow.h"
#include "tools/controllertooldialog.h"

#include <QDate>
#include <QTime>
#include <array>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTimer;

namespace Ui {
class TOpenAndCloseScrForm;
}

class TOpenAndCloseScrForm : public ControllerToolDialog {
    Q_OBJECT
public:
    explicit TOpenAndCloseScrForm(QWidget *parent = nullptr);
    ~TOpenAndCloseScrForm() override;

    enum class Repeat { Once, EveryDay, EveryMonth, Custom };
    // The 14 flags of a repeat mode joined by "-"; `weekdays` Sunday to Saturday (custom only).
    static QString scheduleFlags(Repeat repeat, const std::array<bool, 7> &weekdays);
    // One schedule item: letter, flags, "-", date as yyyy-m-d, "-", time as HH-mm-ss, ",".
    static QString scheduleItem(QChar letter, const QString &flags, const QDate &date, const QTime &time);
    // The close picker's start: one hour after the open time, or the open time itself in the
    // day's last hour.
    static QTime defaultCloseTime(const QTime &open);
    // The request of the controls: the open and the close item, or "N0,F0," with the switch off.
    QString scheduleText() const;

    void FormShow();
    // The read-back not yet run is dropped, then the link is let go.
    void FormCloseQuery() override;
    // Reads the schedule back into the controls; without an answer they keep their values.
    void Timer1Timer();
    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
    void Button2Click();
    void CheckBCloseOpenScrClick();
    void RadioBCustomClick();
    // Sends and saves the schedule; closes on success.
    void ButOKClick();
    void ButExitClick();
    void SetOnOffControlsEnabled(bool enabled);

    QLabel *Label1;
    QLabel *Label2;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QPushButton *Button1;
    QPushButton *Button2;
    QGroupBox *GroupBox2;
    QCheckBox *CheckBCloseOpenScr;
    QLabel *LabOpen;
    QDateEdit *DateOpen;
    QTimeEdit *TimeOpen;
    QLabel *LabClose;
    QDateEdit *DateClose;
    QTimeEdit *TimeClose;
    QGroupBox *GroupBox3;
    QRadioButton *RadioBOnlyOne;
    QRadioButton *RadioBEveryDay;
    QRadioButton *RadioBEveryMonth;
    QRadioButton *RadioBCustom;
    QGroupBox *GroupBCustom;
    QCheckBox *CheckBWeek1; // Monday
    QCheckBox *CheckBWeek2;
    QCheckBox *CheckBWeek3;
    QCheckBox *CheckBWeek4;
    QCheckBox *CheckBWeek5;
    QCheckBox *CheckBWeek6; // Saturday
    QCheckBox *CheckBWeek7; // Sunday
    QPushButton *ButOK;
    QPushButton *ButExit;
    QTimer *Timer1; // one-shot, 500 ms after each showing

protected:
    void showEvent(QShowEvent *event) override;

private:
    void switchDisplay(bool on);
    // One item of the read-back; false ends the walk (a malformed item).
    bool takeScheduleItem(QChar letter, const QString &value);

    std::unique_ptr<Ui::TOpenAndCloseScrForm> ui;
};

extern LazyWindow<TOpenAndCloseScrForm> OpenAndCloseScrForm;
