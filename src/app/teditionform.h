/*
 * Declares a dialog whose destructor is defined out of line, because unique_ptr needs the complete
 * Ui::TEditionForm to delete it.
 */
#pragma once
// The version box.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TEditionForm;
}

class TEditionForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditionForm(QWidget *parent = nullptr);
    ~TEditionForm() override;

private:
    std::unique_ptr<Ui::TEditionForm> ui;
};

extern LazyWindow<TEditionForm> EditionForm;
