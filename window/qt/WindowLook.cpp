#include "WindowLook.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

namespace {

// The option buttons and check boxes are sized for a 13-pixel indicator with 4 pixels before
// the caption; the same metrics keep captions such as "Primary Master" whole.
class DesignMetricsStyle final : public QProxyStyle {
public:
    DesignMetricsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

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
    if (QFontInfo(font).family() == QStringLiteral("OCRA"))
        font.setStretch(kOcrAStretch);
    return font;
}
