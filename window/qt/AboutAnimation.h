#pragma once
// The About tab's looping animation, in place of the design's Flash movie: a disk whose
// platter turns while its head sweeps the tracks, 24 frames, each painted once at run time and
// shown as a picture afterwards. The render engine tells it which frame to show.

#include "AnimationScene.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QPainter;

class AboutAnimation final : public QWidget {
public:
    explicit AboutAnimation(QWidget* parent) : QWidget(parent) {}

    void ShowFrame(int frame);
    int Frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QPixmap& FramePicture(int frame);

    // Painted on first use: the gradients cost far more than showing a picture of them.
    std::array<QPixmap, kAnimationFrameCount> frames_;
    int frame_ = 0;
};

// Paints frame `frame` (0 to 23) on a stage of the animation's size, 173 x 172 pixels.
void PaintAnimationFrame(QPainter& painter, int frame);
