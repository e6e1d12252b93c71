#pragma once
// The simulated screen: one window pixel is one LED. It carries the area images and the four
// strips of the running border.

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QLabel;
class QMenu;
class QAction;
class QActionGroup;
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

    // Background colour menu of the window: five items that check and uncheck themselves.
    QMenu *PopupMColor;
    QAction *NRed;
    QAction *NGreen;
    QAction *NBlue;
    QAction *NBlack;
    QAction *NCustom;

    // What a program that shows pattern n (0 .. 23) stores of it: its path below "Image"
    // ("liushui\zsj", the program's "lspath") and its picture 1, whose size is the program's
    // "lswidth" x "lsheigth" (0 x 0 when the file cannot be read). The window's current pattern
    // stays. Any other n: an empty path and no picture.
    struct BorderPattern {
        QString path;
        QString file; // picture 1
        QImage picture;
    };
    BorderPattern borderPattern(int n);
    // Takes pattern n (0 .. 23) as the current one: its path, file and size. Any other n keeps
    // the previous pattern. False when the pattern's bitmap cannot be read.
    bool loadBorderPattern(int n);

    // Shows the running border of pattern n round the window (any other n: the pattern shown
    // last). A pattern bitmap that cannot be read leaves the strips visible and empty, shows an
    // error naming the file (unless report is false) and returns false.
    bool ShowBorder(int n, bool report = true);
    // Draws the four strips from pattern path + "1.bmp" below "Image", tiled w x h.
    bool TileBorder(const QString &path, int w, int h, bool report = true);
    // The border's thickness while it is shown (the top strip's height), else 0.
    int borderThickness() const;

    // The window's background: navy normally, black during a preview, or the chosen colour.
    void setBackground(const QColor &colour);
    QColor background() const;

    void NRedClick();
    void NGreenClick();
    void NBlueClick();
    void NBlackClick();
    void NCustomClick();
    // The alignment commands of the area images' menu.
    void NUpClick();
    void NDownClick();
    void NLeftClick();
    void NRightClick();

signals:
    // The window took another size (another screen, new screen settings).
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // FormMouseDown: the left button drags the window; afterwards its position is in the property
    // window's hidden edits (written with their handler held off).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void colourItemClicked(QAction *item, const QColor &colour);
    void writePositionEdits();
    void align(int command);
    // A pattern bitmap, read again only when its file changed since the last read: selecting
    // programs one after another asks for the same few patterns over and over.
    QImage patternPicture(const QString &file);

    struct PatternRead {
        QDateTime modified;
        qint64 size = -1;
        QImage picture;
    };
    QHash<QString, PatternRead> m_patterns;
    QActionGroup *m_colourGroup = nullptr;
    bool m_dragging = false;   // a window drag runs
    bool m_trackMouse = false; // the system move was refused: the window follows the mouse
    QPoint m_pressGlobal;
    QPoint m_pressPos;
    Ui::TShowForm *ui;
};

extern TShowForm *ShowForm;
