#pragma once
// The card information window (CardInfoForm): what a card reports of itself, a line per label.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TCardInfoForm;
}

class TCardInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TCardInfoForm(QWidget *parent = nullptr);
    ~TCardInfoForm() override;

    // Shows a reported value in the line of that label ("Label15", ...); another name is ignored.
    void setInfoLine(const QString &label, const QString &text);

private:
    std::unique_ptr<Ui::TCardInfoForm> ui;
};

extern LazyWindow<TCardInfoForm> CardInfoForm;
