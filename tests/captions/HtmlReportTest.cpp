// The report page, byte for byte, and what a drive's identify strings can and cannot do to it.

#include "HtmlReport.h"

#include <gtest/gtest.h>

namespace {

// A drive whose identify strings hold no character the page escapes, so the expected text can be
// written out literally.
HtmlReportContent Drive()
{
    HtmlReportContent content;
    content.DriveLine = "Primary Master : IDE Drive";
    content.Model = "ST9100821AS";
    content.Firmware = "3.CME";
    content.SerialNumber = "5NJ0Q2NS";
    content.Cylinders = "16383";
    content.Heads = "16";
    content.SectorsPerTrack = "63";
    return content;
}

// Everything before the attribute rows, with the fixture's strings in place. The header's columns
// are 46 and 54 per cent wide, unlike the rows' 50 and 50.
constexpr std::string_view kHead =
    "<html><head><title>SMART Values</title></head>\r\n"
    "<body bgcolor=\"#76BCF5\">\r\n"
    "<p align=\"center\"><b><font face=\"Arial\">KEMRO Quillaro v1.0</font></b></p>\r\n"
    "<p align=\"left\">Primary Master : IDE Drive<br>\r\n"
    "Model: ST9100821AS<br>\r\n"
    "Firmware: 3.CME<br>\r\n"
    "Serial Number: 5NJ0Q2NS<br>\r\n"
    "Cylinders: 16383<br>\r\n"
    "Heads: 16<br>\r\n"
    "Sectors Per Track: 63</p>\r\n"
    "<div align=\"left\"><table border=\"0\" width=\"83%\"><tr>\r\n"
    "<td width=\"46%\">Attribute Name</td>\r\n"
    "<td width=\"54%\">Current Value</td>\r\n"
    "</tr></table></div>\r\n";

// The last bytes of every page, whatever the rows.
constexpr std::string_view kFooter =
    "<p align=\"center\">Copyright (c) 2026 The Quillaro authors<br>"
    "Free to use, copy and pass on, unchanged and free of charge.</p></body></html>\r\n";

TEST(HtmlReportTest, WithoutRowsThePageHasTheHeadTheColumnHeaderAndTheFooter)
{
    EXPECT_EQ(HtmlReportText(Drive()), std::string(kHead) + std::string(kFooter));
}

TEST(HtmlReportTest, EveryRowIsATableOfItsOwnInTableOrder)
{
    HtmlReportContent content = Drive();
    // Only a row's name and its first number reach the page; the 6 does not.
    const std::vector<ShownRow> rows{{"READ ERROR RATE", 117, 6}, {"TEMPERATURE", 34, 0}};
    content.Rows = rows;
    const std::string tables = "<div align=\"left\"><table border=\"0\" width=\"83%\"><tr>\r\n"
                               "<td width=\"50%\">READ ERROR RATE</td>\r\n"
                               "<td width=\"50%\">117</td>\r\n"
                               "</tr></table></div>\r\n"
                               "<div align=\"left\"><table border=\"0\" width=\"83%\"><tr>\r\n"
                               "<td width=\"50%\">TEMPERATURE</td>\r\n"
                               "<td width=\"50%\">34</td>\r\n"
                               "</tr></table></div>\r\n";
    EXPECT_EQ(HtmlReportText(content), std::string(kHead) + tables + std::string(kFooter));
}

TEST(HtmlReportTest, IdentifyStringsCannotInjectMarkup)
{
    HtmlReportContent content = Drive();
    // Each field carries different characters to escape: angle brackets, an ampersand, and double
    // and single quotes, the last written as &#39;.
    content.DriveLine = "Primary Master : <b>IDE</b> Drive";
    content.Model = "<script>alert(1)</script>";
    content.Firmware = "A&B";
    content.SerialNumber = "\"><img src=x onerror='x'>";
    const std::string page = HtmlReportText(content);

    // Each find takes the whole line with its prefix and line end, so the escaping is checked in
    // its place.
    EXPECT_NE(page.find("<p align=\"left\">Primary Master : &lt;b&gt;IDE&lt;/b&gt; Drive<br>\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("Model: &lt;script&gt;alert(1)&lt;/script&gt;<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("Firmware: A&amp;B<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("Serial Number: &quot;&gt;&lt;img src=x onerror=&#39;x&#39;&gt;<br>\r\n"),
              std::string::npos);
    // Finding the escaped forms is not enough on its own, so the raw tags are also checked to be
    // absent from the whole page.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
}

TEST(HtmlReportTest, RowNamesAreEscapedToo)
{
    HtmlReportContent content = Drive();
    const std::vector<ShownRow> rows{{"R&D <i>RATE</i>", 1, 0}};
    content.Rows = rows;
    EXPECT_NE(
        HtmlReportText(content).find("<td width=\"50%\">R&amp;D &lt;i&gt;RATE&lt;/i&gt;</td>\r\n"),
        std::string::npos);
}

TEST(HtmlReportTest, EveryLineEndsWithCarriageReturnAndLineFeed)
{
    HtmlReportContent content = Drive();
    // One row makes sure the row lines are checked as well as the head and footer.
    const std::vector<ShownRow> rows{{"SPIN UP TIME", 95, 0}};
    content.Rows = rows;
    const std::string page = HtmlReportText(content);
    ASSERT_TRUE(page.ends_with("\r\n"));
    // page[at - 1] is in range because the page starts with "<html>", so no line feed sits at byte
    // 0.
    for (std::size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1))
        EXPECT_EQ(page[at - 1], '\r') << "at byte " << at;
}

} // namespace
