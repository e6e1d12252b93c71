#pragma once
// The window that sends one screen to many cards on its serial line (一屏数据群发（串口）): a
// list of card addresses, one row per card, that can be saved to a target list file and opened
// again; sending runs the screen's send once per row with that row's card address.

#include "platform/lazywindow.h"
#include "tools/sendtoallrun.h"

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

    const TargetRows &rows() const { return m_rows; }

    // The handlers, public for tests.
    void FormShow();
    bool FormCloseQuery();
    void ButAddClick();
    void ButDelClick();
    void ButSaveClick();
    void ButOpenClick();
    void ButSendClick();
    void CombCommSelect(int row);
    void EditExit1(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A row whose address list selects `index` (-1: none).
    void addRow(int index);
    void setControlsEnabled(bool enabled);
    void sendRows(int s, QString &failedRows);

    std::unique_ptr<Ui::TSendToAllCommForm> ui;
    TargetRows m_rows;
};

extern LazyWindow<TSendToAllCommForm> SendToAllCommForm;
