#include "WindowLook.h"

#include "ColourConversion.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <cmath>

namespace {

// The window is a classic design: Qt's own "Windows" style draws it, frames with their captions
// in the border line, square tabs and plain message-box buttons. The option buttons and check
// boxes are sized for a 13-pixel indicator with 4 pixels before the caption; the same metrics
// keep captions such as "Primary Master" whole.
class DesignMetricsStyle final : public QProxyStyle {
public:
    DesignMetricsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        case PM_RadioButtonLabelSpacing:
        case PM_CheckBoxLabelSpacing:
            return 4;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Debian's OCR-A advances 0.72 em a character, the design's OCR A Extended 0.6 em.
constexpr int kOcrAStretch = 83;

} // namespace

void InstallFontSubstitutes()
{
    QFile file(QStringLiteral(":/quillaro/fonts.conf"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray aliases = file.readAll();

    // The system's configuration first, then the aliases on top of it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return;
    if (FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(aliases.constData()), FcTrue) == FcTrue)
        FcConfigSetCurrent(config);
    FcConfigDestroy(config); // the current configuration keeps its own reference
}

void ApplyWindowLook()
{
    QApplication::setStyle(new DesignMetricsStyle);
    QApplication::setPalette(ClassicPalette());
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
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
