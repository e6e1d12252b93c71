#pragma once
// The network settings window (高级设置): the UDP port, subnet mask, gateway and MAC address of
// the current screen's network card, written to the card with 修改.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // Values the controller link reads and writes (Edit2 port, Edit3 mask, Edit4 gateway, Edit5
    // MAC text).
    QString portText() const;
    QString maskText() const;
    QString gatewayText() const;
    // The network values a parameter read found (Edit2 port, Edit1 IP, Edit4 gateway, Edit3 mask).
    void showReadPort(const QString &text);
    void showReadIp(const QString &text);
    void showReadGateway(const QString &text);
    void showReadMask(const QString &text);
    // A MAC read from the card: from now on 修改 writes the MAC too.
    void setMacText(const QString &text);

    void FormShow();
    void FormClose();
    // 自动生成: a new random MAC.
    void Button2Click();
    // 修改: MAC, network block and save to the card; port and IP into the project. The MAC goes
    // only when one was read, generated or typed: the edit's starting text is every new card's,
    // and writing it would give cards on one network the same address.
    void Button1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void enableEdits(bool on);
    std::unique_ptr<Ui::TForm2> ui;
    bool m_macChosen = false; // Edit5 holds a MAC read, generated or typed
};

extern LazyWindow<TForm2> Form2;
