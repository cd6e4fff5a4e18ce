#include "WindowLook.h"

#include "ClassicLook.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>

#include <cmath>

namespace {

// Debian's OCR-A advances 0.72 em a character, the design's OCR A Extended 0.6 em.
constexpr int kOcrAStretch = 83;

} // namespace

void ApplyWindowLook()
{
    ApplyClassicLook();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillaro/quillaro.png")));
}

QFont DesignFont(const FontSpec& design, const QFont& base)
{
    QFont font = base;
    if (!design.Name.empty())
        font.setFamily(QString::fromStdString(design.Name));
    font.setPointSizeF(static_cast<double>(design.Size));
    font.setBold(design.Bold);
    const QFontInfo shown(font);
    if (shown.family() == QStringLiteral("OCRA"))
        font.setStretch(kOcrAStretch);
    // The platform hints a fixed-pitch font to a whole number of pixels a character, and the
    // attribute table's columns line up under their headers only at that advance.
    if (shown.fixedPitch()) {
        const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        font.setLetterSpacing(QFont::AbsoluteSpacing, std::round(advance) - advance);
    }
    return font;
}
