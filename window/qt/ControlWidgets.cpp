/*
 * Paints the shape control black edge to edge, then fills the inside with its colour, inset by the
 * border width. A left-button release inside the picture calls its click callback.
 */
#include "ControlWidgets.h"

#include <QMouseEvent>
#include <QPainter>

void ShapeWidget::SetLook(const QColor& fill, int borderWidth)
{
    // Repaints only when the look really changes.
    if (fill == fill_ && borderWidth == borderWidth_)
        return;
    fill_ = fill;
    borderWidth_ = borderWidth;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_),
                     fill_);
}

ClickableImage::ClickableImage(std::function<void()> onClick, QWidget* parent)
    : QLabel(parent), onClick_(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onClick_();
}
