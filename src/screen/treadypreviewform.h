#pragma once
// The window ReadyPreviewForm.

#include <QDialog>
#include <memory>

namespace Ui {
class TReadyPreviewForm;
}

class TReadyPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TReadyPreviewForm(QWidget *parent = nullptr);
    ~TReadyPreviewForm() override;

private:
    std::unique_ptr<Ui::TReadyPreviewForm> ui;
};

extern TReadyPreviewForm *ReadyPreviewForm;
