#pragma once
// The firmware upgrade window: the user picks the serial port, line speed and card address,
// presses 更新/Update and watches the progress and the port messages; closing it ends the program.

#include "update/maincodeupgrade.h"
#include "update/updatelink.h"

#include <QWidget>
#include <memory>

class QLabel;
class QStringListModel;
class LinkTiming;
class SerialPort;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget, private UpdateLink::Host, private MainCodeUpgrade::Host {
    Q_OBJECT
public:
    // `folder`: where "Setting.ini" and the code files lie (the program's own folder).
    TForm1(SerialPort &serial, LinkTiming &timing, const QString &folder, QWidget *parent = nullptr);
    ~TForm1() override;

    void ButUpdateClick();
    void ButExitClick();

    UpdateLink &link() { return m_link; }
    MainCodeUpgrade &upgrade() { return m_upgrade; }
    // Status panel 0, where every link message stands.
    QString statusText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    // UpdateLink::Host
    void setStatus(const QString &text) override;
    void advanceProgress(int steps) override;
    // MainCodeUpgrade::Host
    void message(const QString &text, const QString &caption) override;
    void lockControls(bool locked) override;
    void setProgressRange(int maximum) override;
    void setProgress(int position) override;

    std::unique_ptr<Ui::TForm1> ui;
    QLabel *m_panel0 = nullptr;
    QLabel *m_panel1 = nullptr;
    UpdateLink m_link;
    MainCodeUpgrade m_upgrade;
    bool m_shown = false;
};
