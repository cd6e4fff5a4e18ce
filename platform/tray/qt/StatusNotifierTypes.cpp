/*
 * Converts a QIcon into the pixel arrays a StatusNotifierItem publishes, and teaches Qt's D-Bus
 * layer to marshal those arrays and the tooltip. The stream operators must write their fields in
 * the order of the signatures (iiay) and (sa(iiay)ss).
 */
#include "StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <QImage>

#include <array>

namespace platform::sni {

IconPixmaps PixmapsOf(const QIcon& icon)
{
    IconPixmaps pixmaps;
    for (const int size : std::array{16, 22, 24, 32, 48, 64}) {
        // A size the icon cannot render is skipped. The recorded width and height are those of the
        // image Qt returns, which can differ from the size asked for.
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        IconPixmap pixmap{image.width(), image.height(), {}};
        pixmap.Argb.reserve(image.width() * image.height() * 4);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb argb = line[x];
                // Bytes go alpha, red, green, blue, whatever the host's byte order. A 16-pixel
                // image gives 16 × 16 × 4 = 1024 bytes.
                for (const int channel : {qAlpha(argb), qRed(argb), qGreen(argb), qBlue(argb)})
                    pixmap.Argb.append(static_cast<char>(channel));
            }
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

void RegisterTypes()
{
    // The types must be registered before they can be published as properties, and each item's
    // constructor calls this.
    qDBusRegisterMetaType<IconPixmap>();
    qDBusRegisterMetaType<IconPixmaps>();
    qDBusRegisterMetaType<ToolTip>();
}

} // namespace platform::sni

using platform::sni::IconPixmap;
using platform::sni::ToolTip;

QDBusArgument& operator<<(QDBusArgument& argument, const IconPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.Width << pixmap.Height << pixmap.Argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, IconPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.Width >> pixmap.Height >> pixmap.Argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.IconName << toolTip.Pixmaps << toolTip.Title << toolTip.Text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.IconName >> toolTip.Pixmaps >> toolTip.Title >> toolTip.Text;
    argument.endStructure();
    return argument;
}
