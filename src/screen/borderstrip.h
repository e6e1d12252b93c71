#pragma once
// One strip of the running border on the screen window (and the pattern pictures beside them):
// a label that draws its picture as it is, also while the screen window is disabled during a
// preview, where a plain label would grey it.

#include <QLabel>
#include <QPainter>

class BorderStrip : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QPainter painter(this);
        if (hasScaledContents())
            painter.drawPixmap(rect(), picture);
        else
            painter.drawPixmap(0, 0, picture);
    }
};
