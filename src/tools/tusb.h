#pragma once
// The window USB.

#include <QDialog>
#include <QByteArray>
#include <QList>
#include <memory>

namespace Ui {
class TUSB;
}

class TUSB : public QDialog {
    Q_OBJECT
public:
    explicit TUSB(QWidget *parent = nullptr);
    ~TUSB() override;

    // The lines of the USB command file; the controller link appends one record per request
    // while the window shows.
    QList<QByteArray> UsbLines;

private:
    std::unique_ptr<Ui::TUSB> ui;
};

extern TUSB *USB;
