#include "WindowLook.h"

#include "ClassicLook.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>

#include <cmath>

namespace {

// Debian's OCR-A advances 0.72 em a character, the design's OCR A Extended 0.6 em.
constexpr int kOcrAStretch = 83;

// A PNG picture among the program's resources, read by Qt's own PNG reader: left to recognise
// the format, Qt would first load every image plugin of the system to ask it.
QPixmap ResourcePicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

void ApplyWindowLook()
{
    ApplyClassicLook();
    QApplication::setWindowIcon(ProgramIcon());
}

QIcon ProgramIcon()
{
    return ResourcePicture(QStringLiteral(":/quillaro/quillaro.png"));
}

QPixmap HelpSymbol()
{
    return ResourcePicture(QStringLiteral(":/quillaro/help.png"));
}

QFont DesignFont(const FontSpec& design, const QFont& base)
{
    QFont font = base;
    if (!design.Name.empty())
        font.setFamily(SubstituteFamily(QString::fromStdString(design.Name)));
    font.setPointSizeF(static_cast<double>(design.Size));
    font.setBold(design.Bold);
    if (font.family() == QStringLiteral("OCRA"))
        font.setStretch(kOcrAStretch);
    // The platform hints a fixed-pitch font to a whole number of pixels a character, and the
    // attribute table's columns line up under their headers only at that advance.
    if (QFontInfo(font).fixedPitch()) {
        const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        font.setLetterSpacing(QFont::AbsoluteSpacing, std::round(advance) - advance);
    }
    return font;
}
