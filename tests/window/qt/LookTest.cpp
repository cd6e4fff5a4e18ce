// The classic look on Qt's offscreen platform, measured in rendered pixels: the attribute
// table's fixed-pitch advance and the column headers' edges and margins. The colours and the
// frames are checked in screenshots of the real window (window-screenshots.sh).

#include "ViewFixture.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>

#include <optional>
#include <string>

namespace {

using LookTest = ViewFixture;

bool IsInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The first column at or after `from` with ink between rows `top` and `bottom`.
std::optional<int> FirstInkColumn(const QImage& image, int from, int to, int top, int bottom)
{
    for (int x = from; x <= to; ++x)
        for (int y = top; y <= bottom; ++y)
            if (IsInk(image.pixel(x, y)))
                return x;
    return std::nullopt;
}

std::optional<int> LastInkColumn(const QImage& image, int from, int to, int top, int bottom)
{
    for (int x = to; x >= from; --x)
        for (int y = top; y <= bottom; ++y)
            if (IsInk(image.pixel(x, y)))
                return x;
    return std::nullopt;
}

TEST_F(LookTest, TheTableAdvancesAWholeSevenPixelsACharacterAsTheDesignFontDoes)
{
    // A 56-character line with a mark at each end: the last starts 55 advances after the first.
    form.State().Text1.Caption = "#" + std::string(54, ' ') + "#";
    OpenTab(1);
    const QImage image = Find<QPlainTextEdit>("Text1").viewport()->grab().toImage();
    const int lineBottom = 14;
    const std::optional<int> first = FirstInkColumn(image, 0, image.width() - 1, 0, lineBottom);
    ASSERT_TRUE(first);
    const std::optional<int> last =
        FirstInkColumn(image, *first + 7, image.width() - 1, 0, lineBottom);
    ASSERT_TRUE(last);
    EXPECT_EQ(*last - *first, 55 * 7) << "the line is not the design's 56 x 7 = 392 pixels";
}

TEST_F(LookTest, HeaderCaptionsKeepAMarginInsideAllFourBorders)
{
    OpenTab(1);
    int headers = 0;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->frameShape() != QFrame::WinPanel)
            continue;
        ++headers;
        SCOPED_TRACE(label->text().toStdString());
        const QImage image = label->grab().toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        // A sunken edge: shadow above and to the left, highlight below and to the right.
        EXPECT_EQ(image.pixel(right / 2, 0), qRgb(128, 128, 128));
        EXPECT_EQ(image.pixel(0, bottom / 2), qRgb(128, 128, 128));
        EXPECT_EQ(image.pixel(right / 2, bottom), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(right, bottom / 2), qRgb(255, 255, 255));
        // Inside the two-pixel edge, at least one clear column on each side of the caption.
        const std::optional<int> left = FirstInkColumn(image, 2, right - 2, 2, bottom - 2);
        const std::optional<int> end = LastInkColumn(image, 2, right - 2, 2, bottom - 2);
        ASSERT_TRUE(left && end);
        EXPECT_GE(*left, 3);
        EXPECT_LE(*end, right - 3);
    }
    EXPECT_EQ(headers, 12); // five above the attribute table, seven above the volume list
}

} // namespace
