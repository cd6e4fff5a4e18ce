#pragma once
// The two controls of the window design that Qt has no widget for.

#include <QLabel>
#include <QWidget>

#include <functional>

// A rectangle filled in one colour, with a black border of a given width.
class ShapeWidget final : public QWidget {
public:
    using QWidget::QWidget;

    void SetLook(const QColor& fill, int borderWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    int borderWidth_ = 1;
};

// A picture that reports a click of the left mouse button.
class ClickableImage final : public QLabel {
public:
    explicit ClickableImage(std::function<void()> onClick, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};
