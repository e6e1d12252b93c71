#pragma once
// The window that sends one screen to many cards over the network (一屏数据群发（网络）): a list
// of targets, one row per card with its IP address and UDP port, that can be saved to a target
// list file and opened again; sending runs the screen's send once per row, to that row's card.

#include "platform/lazywindow.h"
#include "tools/sendtoallrun.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TSendOneScrToAllForm;
}

class TSendOneScrToAllForm : public QDialog {
    Q_OBJECT
public:
    explicit TSendOneScrToAllForm(QWidget *parent = nullptr);
    ~TSendOneScrToAllForm() override;

    // The target being served (IP address, UDP port as decimal text); the link sends there
    // while a run is in progress.
    QString TargetIP;
    QString TargetPort;

    // The rows (TargetRows) and the current row (CurrentRow, 1-based).
    const TargetRows &rows() const { return m_rows; }

    // The handlers, public for tests.
    void FormShow();
    bool FormCloseQuery();
    void ButAddClick();
    void ButDelClick();
    void ButSaveClick();
    void ButOpenClick();
    void ButSendClick();
    void MouseDown1(int row);
    void EditExit1(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow(const QString &ip, const QString &port, bool keyFilter);
    void setControlsEnabled(bool enabled);

    std::unique_ptr<Ui::TSendOneScrToAllForm> ui;
    TargetRows m_rows;
};

extern LazyWindow<TSendOneScrToAllForm> SendOneScrToAllForm;
