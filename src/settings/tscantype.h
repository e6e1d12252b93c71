#pragma once
// The window Scantype.

#include <QDialog>
#include <memory>

namespace Ui {
class TScantype;
}

class TScantype : public QDialog {
    Q_OBJECT
public:
    explicit TScantype(QWidget *parent = nullptr);
    ~TScantype() override;

private:
    std::unique_ptr<Ui::TScantype> ui;
};

extern TScantype *Scantype;
