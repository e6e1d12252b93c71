#pragma once
// The window SendOneScrToAllForm.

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

private:
    std::unique_ptr<Ui::TSendOneScrToAllForm> ui;
};

extern TSendOneScrToAllForm *SendOneScrToAllForm;
