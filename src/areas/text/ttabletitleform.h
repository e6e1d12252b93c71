#pragma once
// The table title dialog (TableTitleForm): the title drawn above a table page, whether it shows,
// and its font. OK writes the page's "TableTitleText", "checktable" and "font" keys and marks the
// table editor changed.

#include "platform/lazywindow.h"
#include <QDialog>
#include <memory>

namespace Ui {
class TTableTitleForm;
}

class TTableTitleForm : public QDialog {
    Q_OBJECT
public:
    explicit TTableTitleForm(QWidget *parent = nullptr);
    ~TTableTitleForm() override;

    void ButSureClick();

protected:
    void showEvent(QShowEvent *event) override; // FormShow

private:
    std::unique_ptr<Ui::TTableTitleForm> ui;
};

extern LazyWindow<TTableTitleForm> TableTitleForm;
