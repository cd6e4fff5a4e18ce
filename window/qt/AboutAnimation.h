#pragma once
// The About tab's looping animation, in place of the design's Flash movie: a disk whose
// platter turns while its head sweeps the tracks, 24 frames at 12 frames per second, painted
// at run time. It plays only while it is on the screen; its frame follows the time since it
// was made, so it loops as if it had played all along.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QPainter;

class AboutAnimation final : public QWidget {
public:
    explicit AboutAnimation(QWidget* parent);

    bool Playing() const { return frameTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Advance();

    QElapsedTimer clock_;
    QTimer frameTimer_;
    int frame_ = 0;
};

// Paints frame `frame` (0 to 23) on a stage of the animation's size, 173 x 172 pixels.
void PaintAnimationFrame(QPainter& painter, int frame);
