/*
 * Paints the About animation with Qt on a white stage, turning each shape of AnimationScene into a
 * pen, a brush and a drawing call. The widget keeps one picture per frame, painted on first show
 * at its size and device pixel ratio and dropped whenever it is resized. ShowFrame only records
 * the frame and asks for a repaint, and paintEvent draws the cached picture.
 */
#include "AboutAnimation.h"

#include "AnimationScene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QPointF ToQt(ScenePoint point)
{
    return {point.X, point.Y};
}

QColor ToQt(SceneColour colour)
{
    return {colour.Red, colour.Green, colour.Blue, colour.Alpha};
}

QBrush BrushOf(const SceneShape& shape)
{
    const SceneFill& fill = shape.Fill;
    switch (fill.Kind) {
    case SceneFillKind::None:
        return Qt::NoBrush;
    case SceneFillKind::Solid:
        return ToQt(fill.From);
    // A linear fill runs from Start to End. A radial fill is centred on the shape's point A, with
    // B.X as radius and Start as focal point. Both go from colour From to To.
    case SceneFillKind::Linear: {
        QLinearGradient gradient(ToQt(fill.Start), ToQt(fill.End));
        gradient.setColorAt(0, ToQt(fill.From));
        gradient.setColorAt(1, ToQt(fill.To));
        return gradient;
    }
    case SceneFillKind::Radial: {
        QRadialGradient gradient(ToQt(shape.A), shape.B.X, ToQt(fill.Start));
        gradient.setColorAt(0, ToQt(fill.From));
        gradient.setColorAt(1, ToQt(fill.To));
        return gradient;
    }
    }
    return Qt::NoBrush;
}

QPen PenOf(const ScenePen& pen)
{
    // A width of zero or less draws no outline.
    if (pen.Width <= 0)
        return Qt::NoPen;
    return QPen(ToQt(pen.Colour), pen.Width, Qt::SolidLine,
                pen.RoundCap ? Qt::RoundCap : Qt::SquareCap);
}

void PaintShape(QPainter& painter, const SceneShape& shape)
{
    painter.setPen(PenOf(shape.Pen));
    painter.setBrush(BrushOf(shape));
    // For ellipses and pies, A is the centre and B the half extents: A=(10,10) and B=(4,3) give
    // the box from (6,7) to (14,13). A rounded rectangle instead takes A and B as opposite
    // corners.
    const QRectF box(ToQt(shape.A) - ToQt(shape.B), ToQt(shape.A) + ToQt(shape.B));
    switch (shape.Kind) {
    case SceneShapeKind::RoundedRect:
        painter.drawRoundedRect(QRectF(ToQt(shape.A), ToQt(shape.B)), shape.CornerRadius,
                                shape.CornerRadius);
        break;
    case SceneShapeKind::Ellipse:
        painter.drawEllipse(box);
        break;
    case SceneShapeKind::Pie: {
        QPainterPath pie;
        // The pie starts at the centre, so closing the subpath draws both radii.
        pie.moveTo(ToQt(shape.A));
        pie.arcTo(box, shape.StartDegrees, shape.SweepDegrees);
        pie.closeSubpath();
        painter.drawPath(pie);
        break;
    }
    case SceneShapeKind::Line:
        painter.drawLine(ToQt(shape.A), ToQt(shape.B));
        break;
    }
}

} // namespace

void PaintAnimationFrame(QPainter& painter, int frame)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, kAnimationWidth, kAnimationHeight), Qt::white);
    for (const SceneShape& shape : AnimationScene(frame))
        PaintShape(painter, shape);
}

void AboutAnimation::ShowFrame(int frame)
{
    if (frame == frame_ || frame < 0 || frame >= kAnimationFrameCount)
        return;
    frame_ = frame;
    update();
}

void AboutAnimation::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cached pictures were painted at the old size, so all of them are emptied to be painted
    // again.
    frames_ = {};
}

void AboutAnimation::paintEvent(QPaintEvent* /*event*/)
{
    QPainter(this).drawPixmap(0, 0, FramePicture(frame_));
}

// The stage keeps its proportions and sits in the middle of the control, as the design's
// player showed its movie.
const QPixmap& AboutAnimation::FramePicture(int frame)
{
    QPixmap& picture = frames_.at(static_cast<std::size_t>(frame));
    if (!picture.isNull())
        return picture;
    const qreal ratio = devicePixelRatioF();
    // The picture is sized in device pixels, and the ratio lets the painter work in the widget's
    // own units.
    picture = QPixmap(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // For a 346 x 172 widget, scale is min(2, 1) = 1, so the 173-wide stage is shifted 86.5 pixels
    // right and 0 down.
    const double scale = std::min(width() / static_cast<double>(kAnimationWidth),
                                  height() / static_cast<double>(kAnimationHeight));
    painter.translate((width() - kAnimationWidth * scale) / 2,
                      (height() - kAnimationHeight * scale) / 2);
    painter.scale(scale, scale);
    PaintAnimationFrame(painter, frame);
    return picture;
}
