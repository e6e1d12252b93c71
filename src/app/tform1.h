/*
 * Declares a dialog that owns its ui object; the destructor is out of line, where Ui::TForm1 is
 * complete.
 */
#pragma once
// The window Form1.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

private:
    std::unique_ptr<Ui::TForm1> ui;
};

extern LazyWindow<TForm1> Form1;
