#pragma once
// The scan-type editor (自定义): shows a library entry of the screen settings' scan list, or takes
// a new one, and saves it into "Scan.ini".

#include "platform/lazywindow.h"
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

    // Set by whoever opens the editor for a new entry; cleared by 查看.
    bool NewEntryMode = false;

    void FormShow();
    void Button1Click();
    // The split mode read from the card, shown in its list (ComboBox3); an index the list does
    // not hold shows no choice.
    void showReadSplit(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TScantype> ui;
    int m_entry = 0; // the entry shown, for the save
};

extern LazyWindow<TScantype> Scantype;
