#include "ClassicLook.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <array>
#include <string>
#include <utility>

namespace {

// The windows are designed with Windows fonts; these are the Debian fonts that stand in for
// them. Liberation is metric-compatible with Arial and Courier New, so the attribute table still
// lines up under its column headers.
constexpr std::array<std::pair<const char*, const char*>, 8> kFontSubstitutes{{
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"OCR A Extended", "OCRA"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Franklin Gothic Medium", "Liberation Sans Narrow"},
    {"Harvest", "Liberation Serif"},
}};

// The substitutes as fontconfig aliases.
std::string FontconfigAliases()
{
    std::string aliases = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                          "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const auto& [design, debian] : kFontSubstitutes)
        aliases += std::string("<alias binding=\"same\"><family>") + design +
                   "</family><prefer><family>" + debian + "</family></prefer></alias>\n";
    return aliases + "</fontconfig>\n";
}

// The classic scheme's system colours, by index.
constexpr std::array<QRgb, 25> kClassicScheme{
    0xC0C0C0, // 0 scroll bar
    0x008080, // 1 desktop
    0x000080, // 2 active title bar
    0x808080, // 3 inactive title bar
    0xC0C0C0, // 4 menu
    0xFFFFFF, // 5 window background
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 active title text
    0xC0C0C0, // 10 active border
    0xC0C0C0, // 11 inactive border
    0x808080, // 12 application workspace
    0x000080, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xC0C0C0, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xC0C0C0, // 19 inactive title text
    0xFFFFFF, // 20 button highlight
    0x000000, // 21 3-D dark shadow
    0xDFDFDF, // 22 3-D light
    0x000000, // 23 tooltip text
    0xFFFFE1, // 24 tooltip background
};

enum SchemeIndex : unsigned {
    kWindowBackground = 5,
    kWindowText = 8,
    kHighlight = 13,
    kHighlightText = 14,
    kButtonFace = 15,
    kButtonShadow = 16,
    kGrayText = 17,
    kButtonText = 18,
    kButtonHighlight = 20,
    kDarkShadow3D = 21,
    kLight3D = 22,
    kInfoText = 23,
    kInfoBackground = 24,
};

// The system colour each palette role shows, as the platform's own toolkit maps them.
constexpr std::array<std::pair<QPalette::ColorRole, SchemeIndex>, 18> kRoles{{
    {QPalette::Window, kButtonFace},
    {QPalette::WindowText, kWindowText},
    {QPalette::Base, kWindowBackground},
    {QPalette::AlternateBase, kButtonFace},
    {QPalette::Text, kWindowText},
    {QPalette::PlaceholderText, kGrayText},
    {QPalette::Button, kButtonFace},
    {QPalette::ButtonText, kButtonText},
    {QPalette::BrightText, kButtonHighlight},
    {QPalette::Light, kButtonHighlight},
    {QPalette::Midlight, kLight3D},
    {QPalette::Mid, kButtonShadow},
    {QPalette::Dark, kButtonShadow},
    {QPalette::Shadow, kDarkShadow3D},
    {QPalette::Highlight, kHighlight},
    {QPalette::HighlightedText, kHighlightText},
    {QPalette::ToolTipBase, kInfoBackground},
    {QPalette::ToolTipText, kInfoText},
}};

// Qt's own "Windows" style draws the classic design: frames with their captions in the border
// line, square tabs and plain message-box buttons. The option buttons and check boxes are sized
// for a 13-pixel indicator with 4 pixels before the caption; the same metrics keep captions
// such as "Primary Master" whole.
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

} // namespace

QRgb ClassicSystemColour(unsigned index)
{
    return index < kClassicScheme.size() ? kClassicScheme[index] : 0;
}

QPalette ClassicPalette()
{
    QPalette palette;
    for (const auto& [role, index] : kRoles)
        palette.setColor(role, QColor::fromRgb(ClassicSystemColour(index)));
    // Disabled controls write in grey.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor::fromRgb(ClassicSystemColour(kGrayText)));
    return palette;
}

QString SubstituteFamily(const QString& designFamily)
{
    for (const auto& [design, debian] : kFontSubstitutes) {
        if (designFamily == QLatin1StringView(design))
            return QString::fromLatin1(debian);
    }
    return designFamily;
}

void InstallFontSubstitutes()
{
    // The system's configuration first, then the aliases on top of it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return;
    const std::string aliases = FontconfigAliases();
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(aliases.c_str()),
                                       FcTrue) == FcTrue)
        FcConfigSetCurrent(config);
    FcConfigDestroy(config); // the current configuration keeps its own reference
}

void ApplyClassicLook()
{
    QApplication::setStyle(new DesignMetricsStyle);
    QApplication::setPalette(ClassicPalette());
    QApplication::setFont(QFont(SubstituteFamily(QStringLiteral("MS Sans Serif")), 8));
}
