#pragma once
// The About tab's looping animation, in place of the design's Flash movie: a disk whose
// platter turns while its head sweeps the tracks, 24 frames at 12 frames per second, painted
// at run time, each once. It plays only while it is on the screen; its frame follows the time
// since it was made, so it loops as if it had played all along.

#include "AnimationScene.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>

class QPainter;

class AboutAnimation final : public QWidget {
public:
    explicit AboutAnimation(QWidget* parent);

    bool Playing() const { return frameTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Advance();
    const QPixmap& FramePicture(int frame);

    QElapsedTimer clock_;
    // Painted on first use: the gradients cost far more than showing a picture of them.
    std::array<QPixmap, kAnimationFrameCount> frames_;
    QTimer frameTimer_;
    int frame_ = 0;
};

// Paints frame `frame` (0 to 23) on a stage of the animation's size, 173 x 172 pixels.
void PaintAnimationFrame(QPainter& painter, int frame);
