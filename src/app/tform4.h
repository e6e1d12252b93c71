/*
 * Declares a dialog whose destructor is only declared here, because unique_ptr cannot delete the
 * still incomplete Ui class.
 */
#pragma once
// The window Form4.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TForm4;
}

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

private:
    std::unique_ptr<Ui::TForm4> ui;
};

extern LazyWindow<TForm4> Form4;
