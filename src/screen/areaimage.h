#pragma once
// The picture of one area on the screen window. Its objectName is the area's section
// ("Scr1j2t3"); the renderers draw into picture(), which is shown stretched to the image's size.

#include <QImage>
#include <QWidget>

class AreaImage : public QWidget {
    Q_OBJECT
public:
    AreaImage(const QString &name, QWidget *parent);

    QImage &picture() { return m_picture; }
    void setPicture(const QImage &picture);
    // Draws a 1-pixel frame round the picture's edge (yellow for an area, aqua for the selected).
    void drawFrame(const QColor &colour);
    // The area type the image was made for.
    int type = 0;

signals:
    void mousePressed(AreaImage *image, QMouseEvent *event);
    void mouseMoved(AreaImage *image, QMouseEvent *event);
    void mouseReleased(AreaImage *image, QMouseEvent *event);
    void doubleClicked(AreaImage *image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};
