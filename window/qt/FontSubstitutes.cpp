#include "FontSubstitutes.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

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
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(aliases.constData()),
                                       FcTrue) == FcTrue)
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current configuration keeps its own reference
}
