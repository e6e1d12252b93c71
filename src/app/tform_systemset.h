#pragma once
// The system options window. Only the folder browse button acts; nothing of it is stored.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TForm_SystemSet;
}

class TForm_SystemSet : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SystemSet(QWidget *parent = nullptr);
    ~TForm_SystemSet() override;

public slots:
    void Button1Click();

private:
    std::unique_ptr<Ui::TForm_SystemSet> ui;
};

extern LazyWindow<TForm_SystemSet> Form_SystemSet;
