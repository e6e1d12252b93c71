#pragma once
// The window TextPaperForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TTextPaperForm;
}

class TTextPaperForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextPaperForm(QWidget *parent = nullptr);
    ~TTextPaperForm() override;

private:
    std::unique_ptr<Ui::TTextPaperForm> ui;
};

extern TTextPaperForm *TextPaperForm;
