#pragma once
// The USB-disk export window ("导出到U盘"): writes what configuring and sending the selected screen
// would send to its controller card into a command file on a removable disk, which the user
// carries to the sign. Always the programs and the brightness; on request the screen
// parameters, the timed on/off schedule and the PC's clock.
//
// While the window shows, the controller link records every request as a line of `UsbLines`
// (addressed to any card) instead of sending it, and counts it as accepted; the export runs the
// same operations as a send over a link and writes the lines to the disk.

#include "platform/lazywindow.h"
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class ControllerLink;
class ProgramSender;
class SendHost;

namespace Ui {
class TUSB;
}

class TUSB : public QDialog {
    Q_OBJECT
public:
    explicit TUSB(QWidget *parent = nullptr);
    ~TUSB() override;

    // The mount folder of the last removable disk a scan found; a scan that finds none leaves it.
    QString UsbDrive;
    // The export folder of the running export: the chosen disk + "/MIRDO".
    QString UsbFolder;
    // The lines of the USB command file; the controller link appends one record per request
    // while the window shows.
    QList<QByteArray> UsbLines;

    // What the item of the disk list says when no removable disk was found.
    static inline const QString NoDiskItem = QStringLiteral("没有查找到可移动磁盘");

public slots:
    // The window stays while an export runs: closing it would end the recording half way.
    void reject() override;
    // Every show: the screen's name, the parameters ticked again, the disks scanned.
    void FormShow();
    // The disk scan (检测设备).
    void Button2Click();
    // The export (导出到U盘).
    void Button1Click();

    // The schedule controls, mirrored into the timed on/off dialog, whose own send the export
    // runs.
    void CheckBox2Click();
    void CheckBCloseOpenScrClick();
    void RadioBOnlyOneClick();
    void RadioBEveryDayClick();
    void RadioBEveryMonthClick();
    void RadioBCustomClick();
    void CheckBWeekClick(int day);
    void DateTimeChange();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The steps of the export that build their own requests.
    void ExportScreenParams(int s, const QString &block);
    void ExportOnOffSchedule(int s);
    void ExportBrightness(int s);
    // Data making, screen off, clear, every program; a program whose data cannot be made or that
    // the sender refuses ends the export (thrown), naming that program.
    void ExportPrograms(int s);
    // The clock dialog's send with the PC's time, and the timed on/off dialog's send.
    void ExportClock();
    void ExportOnOffDialog();
    // Copies every schedule control into the timed on/off dialog.
    void copyScheduleToDialog();
    // The request of the schedule controls (N and F items).
    QString scheduleText() const;

    bool runExport();
    void say(const QString &text);
    int selectedScreen() const;
    ControllerLink *link() const;
    ProgramSender *sender() const;
    SendHost *host() const;

    std::unique_ptr<Ui::TUSB> ui;
    bool m_exporting = false;
};

extern LazyWindow<TUSB> USB;
