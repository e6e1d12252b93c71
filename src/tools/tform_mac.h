#pragma once
// The window Form_Mac.

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TForm_Mac;
}

class TForm_Mac : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Mac(QWidget *parent = nullptr);
    ~TForm_Mac() override;

    // The MAC address as decimal digits, three per byte (WriteMac sends it), and its display
    // text (ReadMac writes it).
    QString MacDigits;
    QString MacText;

private:
    std::unique_ptr<Ui::TForm_Mac> ui;
};

extern TForm_Mac *Form_Mac;
