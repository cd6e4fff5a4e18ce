#include "AboutAnimation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

const QColor kDark(0x22, 0x28, 0x2e);

void PaintCase(QPainter& painter)
{
    const QRectF body(14, 8, 145, 156);
    QLinearGradient metal(body.topLeft(), body.bottomRight());
    metal.setColorAt(0, QColor(0x9a, 0xa4, 0xae));
    metal.setColorAt(1, QColor(0x4c, 0x55, 0x5e));
    painter.setPen(QPen(QColor(0x33, 0x3a, 0x40), 1.5));
    painter.setBrush(metal);
    painter.drawRoundedRect(body, 10, 10);
    painter.setBrush(QColor(0x2c, 0x32, 0x38));
    for (const QPointF screw :
         {QPointF(22, 16), QPointF(151, 16), QPointF(22, 156), QPointF(151, 156)})
        painter.drawEllipse(screw, 3, 3);
}

// The platter with its tracks, and a reflection that turns with it.
void PaintPlatter(QPainter& painter, int frame)
{
    const QPointF centre(80, 74);
    constexpr double radius = 58;
    QRadialGradient silver(centre, radius, centre - QPointF(18, 18));
    silver.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
    silver.setColorAt(1, QColor(0xa9, 0xb2, 0xbb));
    painter.setPen(QPen(QColor(0x5a, 0x63, 0x6c), 1));
    painter.setBrush(silver);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x8e, 0x98, 0xa2, 120), 0.8));
    for (double track = 20; track < radius - 2; track += 6)
        painter.drawEllipse(centre, track, track);

    QPainterPath glint;
    glint.moveTo(centre);
    glint.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                -frame * 360.0 / kAnimationFrameCount, 28);
    glint.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawPath(glint);
    painter.setBrush(QColor(0x3a, 0x42, 0x4a));
    painter.drawEllipse(centre, 12, 12);
    painter.setBrush(QColor(0xc8, 0xcf, 0xd6));
    painter.drawEllipse(centre, 5, 5);
}

// The head's arm swings in and out once a loop; the activity light is lit on the way in.
void PaintHead(QPainter& painter, int frame)
{
    const double phase = 2 * std::numbers::pi * frame / kAnimationFrameCount;
    const QPointF pivot(142, 138);
    const double angle = 3.75 + 0.35 * std::sin(phase);
    const QPointF head = pivot + QPointF(std::cos(angle), std::sin(angle)) * 70;
    painter.setPen(QPen(kDark, 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(pivot, head);
    painter.setPen(QPen(QColor(0xd0, 0xd6, 0xdc), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(pivot, head);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDark);
    painter.drawEllipse(pivot, 11, 11);
    painter.setBrush(QColor(0xb0, 0x1c, 0x1c));
    painter.drawEllipse(head, 3.5, 3.5);

    const bool reading = std::cos(phase) > 0;
    painter.setBrush(reading ? QColor(0x22, 0xdd, 0x33) : QColor(0x1e, 0x4d, 0x22));
    painter.drawEllipse(QPointF(30, 146), 4.5, 4.5);
}

} // namespace

void PaintAnimationFrame(QPainter& painter, int frame)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, kAnimationWidth, kAnimationHeight), Qt::white);
    PaintCase(painter);
    PaintPlatter(painter, frame);
    PaintHead(painter, frame);
}

AboutAnimation::AboutAnimation(QWidget* parent) : QWidget(parent)
{
    clock_.start();
    frameTimer_.setInterval(1000 / kAnimationFramesPerSecond);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { Advance(); });
}

void AboutAnimation::Advance()
{
    const int frame = AnimationFrame(static_cast<std::uint64_t>(clock_.elapsed()));
    if (frame == frame_)
        return;
    frame_ = frame;
    update();
}

void AboutAnimation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Advance();
    frameTimer_.start();
}

void AboutAnimation::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frameTimer_.stop();
}

void AboutAnimation::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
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
    picture = QPixmap(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const double scale = std::min(width() / static_cast<double>(kAnimationWidth),
                                  height() / static_cast<double>(kAnimationHeight));
    painter.translate((width() - kAnimationWidth * scale) / 2,
                      (height() - kAnimationHeight * scale) / 2);
    painter.scale(scale, scale);
    PaintAnimationFrame(painter, frame);
    return picture;
}
