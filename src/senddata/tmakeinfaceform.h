#pragma once
// The window MakeInfaceForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TMakeInfaceForm;
}

class TMakeInfaceForm : public QDialog {
    Q_OBJECT
public:
    explicit TMakeInfaceForm(QWidget *parent = nullptr);
    ~TMakeInfaceForm() override;

private:
    std::unique_ptr<Ui::TMakeInfaceForm> ui;
};

extern TMakeInfaceForm *MakeInfaceForm;
