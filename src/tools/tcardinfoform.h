#pragma once
// The card information window (CardInfoForm): what a card reports of itself, a line per label.

#include "platform/lazywindow.h"
#include <QDialog>
#include <QHash>
#include <QString>
#include <memory>

namespace Ui {
class TCardInfoForm;
}

class TCardInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TCardInfoForm(QWidget *parent = nullptr);
    ~TCardInfoForm() override;

    // Shows what a card information read decoded (CardInfo::Captions::labels: a line's label and
    // its new caption) in the window's lines; a line the read did not decode keeps its caption.
    void showCaptions(const QHash<QString, QString> &captions);

private:
    std::unique_ptr<Ui::TCardInfoForm> ui;
};

extern LazyWindow<TCardInfoForm> CardInfoForm;
