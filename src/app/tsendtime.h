#pragma once
// The send options window: one tick box, written to "Config.ini" when confirmed.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

class IniFile;
namespace Ui {
class Tsendtime;
}

class Tsendtime : public QDialog {
    Q_OBJECT
public:
    explicit Tsendtime(QWidget *parent = nullptr);
    ~Tsendtime() override;

public slots:
    void FormCreate();
    void sendClick();

private:
    std::unique_ptr<Ui::Tsendtime> ui;
    std::unique_ptr<IniFile> ConfigIni;
};

extern LazyWindow<Tsendtime> sendtime;
