#pragma once
// The values a StatusNotifierItem publishes on the session bus that are not plain D-Bus types:
// icon pictures as (iiay), width, height and the pixels as ARGB32 in network byte order, and the
// tooltip as (sa(iiay)ss), an icon name, pictures, a title and a text.

#include <QByteArray>
#include <QDBusArgument>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>

namespace platform::sni {

struct IconPixmap {
    int Width = 0;
    int Height = 0;
    QByteArray Argb; // Width * Height pixels, 4 bytes each: alpha, red, green, blue
};
using IconPixmaps = QList<IconPixmap>;

struct ToolTip {
    QString IconName;
    IconPixmaps Pixmaps;
    QString Title;
    QString Text;
};

// The icon's pictures at the sizes panels draw tray icons at, 16 to 64 pixels square.
IconPixmaps PixmapsOf(const QIcon& icon);

// Makes the types known to Qt's D-Bus marshalling; once, before any item is exported.
void RegisterTypes();

} // namespace platform::sni

Q_DECLARE_METATYPE(platform::sni::IconPixmap)
Q_DECLARE_METATYPE(platform::sni::ToolTip)

QDBusArgument& operator<<(QDBusArgument& argument, const platform::sni::IconPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::sni::IconPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const platform::sni::ToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::sni::ToolTip& toolTip);
