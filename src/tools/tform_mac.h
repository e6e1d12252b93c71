#pragma once
// The MAC address dialog (Mac address): reads the network MAC address of the selected screen's
// controller card, makes up a random one and writes an address to the card. The link fields show
// the selected screen's stored link, which reading and writing use, and cannot be changed. The
// link stays open after a read or a write.

#include "platform/lazywindow.h"
#include "tools/controllertooldialog.h"

#include <QString>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TForm_Mac;
}

class TForm_Mac : public ControllerToolDialog {
    Q_OBJECT
public:
    explicit TForm_Mac(QWidget *parent = nullptr);
    ~TForm_Mac() override;

    // The MAC address as decimal digits, three per byte (WriteMac sends it), and its display
    // text (ReadMac writes it).
    QString MacDigits;
    QString MacText;

    // A MAC read from the card (ReadMac): shown in `Mac`, kept in MacText, and 修改MAC enabled.
    void setMacText(const QString &text);

    // Shows the selected screen's link and a new random MAC.
    void FormShow();
    // Which link fields show: the network ones with the screen's "IP" and "Port", or the serial ones.
    void com_TypeChange();
    void bt_ReadClick();
    // A new random MAC in `Mac` (GenerateMac).
    void bt_PorClick();
    void bt_UpClick();
    // The link is kept open: nothing to let go.
    void FormCloseQuery() override {}

    QGroupBox *GroupBox1;
    QComboBox *com_Type;
    QLineEdit *Mac;
    QLabel *Label3;
    QComboBox *Box_Com;
    QLabel *Label4;
    QComboBox *Com_Baud;
    QLabel *Label5;
    QComboBox *com_address;
    QLabel *lab_IP;
    QLineEdit *Ed_IP;
    QLabel *Label6;
    QLineEdit *ed_port;
    QPushButton *bt_Read;
    QPushButton *bt_Por;
    QPushButton *bt_Up;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The selected screen's link in the link fields: 通讯方式, then the port, rate and card
    // address, or the IP and port.
    void showScreenLink();
    void writeMac();

    std::unique_ptr<Ui::TForm_Mac> ui;
};

extern LazyWindow<TForm_Mac> Form_Mac;
