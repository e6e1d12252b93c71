#pragma once
// The contact box: up to six lines of two texts, laid out from "About.ini" on every show.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

class QLabel;
namespace Ui {
class TCallMeForm;
}

class TCallMeForm : public QDialog {
    Q_OBJECT
public:
    explicit TCallMeForm(QWidget *parent = nullptr);
    ~TCallMeForm() override;

    // The label of line 1 .. 6, column 1 or 2 ("Label" + line + column).
    QLabel *lineLabel(int line, int column) const;

public slots:
    void FormShow();
    void Label62Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TCallMeForm> ui;
};

extern LazyWindow<TCallMeForm> CallMeForm;
