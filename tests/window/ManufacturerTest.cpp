// The maker's name in Label3, with the size and place its caption needs.

#include "FakeWorld.h"
#include "Form1.h"

#include <gtest/gtest.h>

namespace {

struct MakerCase {
    const char* model;
    const char* caption;
    float fontSize;
    Twips top;
    Twips height;
};

class ShowManufacturerTest : public testing::TestWithParam<MakerCase> {
protected:
    FakeWorld world;
    Form1 form{world.Services()};
};

TEST_P(ShowManufacturerTest, SetsCaptionSizeAndPlace)
{
    form.ShowManufacturer(GetParam().model);
    const Control& label = form.State().Label3;
    EXPECT_EQ(label.Caption, GetParam().caption);
    EXPECT_EQ(label.Font.Size, GetParam().fontSize);
    EXPECT_EQ(label.Top, GetParam().top);
    EXPECT_EQ(label.Height, GetParam().height);
    // Left, width, alignment and font name stay as designed.
    EXPECT_EQ(label.Left, 120);
    EXPECT_EQ(label.Width, 2175);
    EXPECT_EQ(label.Font.Name, "OCR A Extended");
}

INSTANTIATE_TEST_SUITE_P(
    Models, ShowManufacturerTest,
    testing::Values(MakerCase{"MAXTOR 6L080J4", "Maxtor", 20, 500, 435},
                    MakerCase{"Seagate ST3500", "Seagate", 20, 500, 435},
                    MakerCase{"QUANTUM FIREBALLlct20", "Quantum", 20, 500, 435},
                    MakerCase{"FUJITSU MHY2120BH", "Fujitsu", 20, 500, 435},
                    MakerCase{"IC25N040ATCS05-0 IBM", "IBM", 20, 500, 435},
                    MakerCase{"Western Digital WD800", " Western Digital", 20, 280, 895},
                    MakerCase{"HITACHI HTS541010G9AT00", "Hitachi", 20, 500, 435},
                    MakerCase{"Conner CFS420A", " Conner Peripherals", 16, 325, 895},
                    // The earlier row wins, whatever the order in the text.
                    MakerCase{"Hitachi (formerly IBM) Deskstar", "IBM", 20, 500, 435},
                    MakerCase{"Maxtor, now Seagate", "Maxtor", 20, 500, 435},
                    // A search word counts inside a longer word.
                    MakerCase{"XIBMX", "IBM", 20, 500, 435},
                    // Model texts without a maker's name.
                    MakerCase{"WDC WD2500JB-00REA0", "Unknown", 20, 500, 435},
                    MakerCase{"ST9100821AS", "Unknown", 20, 500, 435},
                    MakerCase{"", "Unknown", 20, 500, 435}));

// A two-line caption followed by a one-line maker returns the label to its one-line form.
TEST(ShowManufacturer, OneLineMakerAfterTwoLineCaption)
{
    FakeWorld world;
    Form1 form{world.Services()};
    const Control& label = form.State().Label3;

    form.ShowManufacturer("western");
    form.ShowManufacturer("seagate");
    EXPECT_EQ(label.Top, 500);
    EXPECT_EQ(label.Height, 435);

    form.ShowManufacturer("conner");
    form.ShowManufacturer("maxtor");
    EXPECT_EQ(label.Font.Size, 20);
    EXPECT_EQ(label.Caption, "Maxtor");
}

} // namespace
