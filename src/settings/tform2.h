#pragma once
// The window Form2.

#include <QDialog>
#include <memory>

namespace Ui {
class TForm2;
}

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // Values the controller link reads and writes (the edits Edit2 port, Edit3 mask, Edit4
    // gateway and Edit5 MAC text when the design has them).
    QString portText() const;
    QString maskText() const;
    QString gatewayText() const;
    void setMacText(const QString &text);

private:
    std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2 *Form2;
