#include "HeaderLabels.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kCaptionMargin = 2; // pixels between the caption and the inner edge, each side
constexpr int kNarrowestStretch = 50;

} // namespace

void MakeHeaderLabel(QLabel& label)
{
    label.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

void FitHeaderCaption(QLabel& label, const QFont& font)
{
    const qreal room = label.contentsRect().width() - 2 * kCaptionMargin;
    QFont fitted = font;
    const qreal width = QFontMetricsF(font).horizontalAdvance(label.text());
    if (width > room && room > 0) {
        // Stretch scales the advances, give or take the rounding of each glyph's: start from
        // the ratio and narrow further until the caption fits.
        int stretch = static_cast<int>(std::floor(100 * room / width));
        for (; stretch > kNarrowestStretch; --stretch) {
            fitted.setStretch(stretch);
            if (QFontMetricsF(fitted).horizontalAdvance(label.text()) <= room)
                break;
        }
    }
    label.setFont(fitted);
}
