#pragma once
// The window Form_Type.

#include <QDialog>
#include <memory>

namespace Ui {
class TForm_Type;
}

class TForm_Type : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Type(QWidget *parent = nullptr);
    ~TForm_Type() override;

private:
    std::unique_ptr<Ui::TForm_Type> ui;
};

extern TForm_Type *Form_Type;
