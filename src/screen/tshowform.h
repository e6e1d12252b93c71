#pragma once
// The simulated screen: one window pixel is one LED. It carries the area images and the four
// strips of the running border.

#include <QSize>
#include <QWidget>

class QLabel;
class QMenu;
class QAction;
namespace Ui {
class TShowForm;
}

class TShowForm : public QWidget {
    Q_OBJECT
public:
    explicit TShowForm(QWidget *parent = nullptr);
    ~TShowForm() override;

    // Strips of the running border: top, right, left, bottom; Image2 holds the pattern at its own
    // size, Image6 measures it.
    QLabel *Image1;
    QLabel *Image2;
    QLabel *Image3;
    QLabel *Image4;
    QLabel *Image5;
    QLabel *Image6;
    // Attached to every area image.
    QMenu *PopupMPosition;
    QAction *NUp;
    QAction *NDown;
    QAction *NLeft;
    QAction *NRight;

    // The pattern shown last, "liushui\" + name, and its bitmap file.
    QString BorderImagePath;
    QString BorderPatternFile;
    int StoredBorderHeight = 0;

    // Takes pattern n (0 .. 23) as the current one: its path, file and size. Any other n keeps
    // the previous pattern. False when the pattern's bitmap cannot be read.
    bool loadBorderPattern(int n);
    // Size of the current pattern picture (0 x 0 before any pattern was taken).
    QSize borderPatternSize() const;

private:
    Ui::TShowForm *ui;
};

extern TShowForm *ShowForm;
