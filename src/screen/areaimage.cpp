/*
 * Shows one stored picture stretched over the widget and passes mouse events on as signals that
 * carry the widget, leaving moves and resizing to whoever is connected.
 */
#include "screen/areaimage.h"

#include <QMouseEvent>
#include <QPainter>

AreaImage::AreaImage(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setCursor(Qt::SizeAllCursor);
    setMouseTracking(true); // the cursor follows the edges while the mouse hovers
}

void AreaImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

// Paints into the stored picture itself, so the frame stays until that picture is replaced or
// drawn over.
void AreaImage::drawFrame(const QColor &colour)
{
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // The one-pixel pen covers one pixel more than the size given: a 64-wide picture passes 63 and
    // fills columns 0 to 63.
    painter.drawRect(0, 0, m_picture.width() - 1, m_picture.height() - 1);
    painter.end();
    update();
}

void AreaImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_picture); // stretched to the image's size
}

void AreaImage::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(this, event);
}

void AreaImage::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(this, event);
}

void AreaImage::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(this, event);
}

void AreaImage::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked(this);
}
