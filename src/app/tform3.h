/*
 * Declares a dialog that owns its ui object; the destructor is out of line, where Ui::TForm3 is
 * complete.
 */
#pragma once
// The window Form3.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TForm3;
}

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

private:
    std::unique_ptr<Ui::TForm3> ui;
};

extern LazyWindow<TForm3> Form3;
