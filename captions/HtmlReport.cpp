#include "HtmlReport.h"

#include "Product.h"

#include <initializer_list>

namespace {

// The entity that stands for a character markup would take as its own; empty for others.
std::string_view Entity(char c)
{
    // Only these five characters have an entity. The empty view returned for every other character
    // tells Escaped to copy that character unchanged.
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return {};
    }
}

std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        const std::string_view entity = Entity(c);
        if (entity.empty())
            escaped += c;
        else
            escaped += entity;
    }
    return escaped;
}

class Page {
public:
    // One line, ended by CR LF; texts from outside come already escaped.
    void Line(std::initializer_list<std::string_view> parts)
    {
        for (const std::string_view part : parts)
            text_ += part;
        text_ += "\r\n";
    }
    // Callable only on an rvalue, as in std::move(page).Text(). The text is moved out instead of
    // copied, so the page is not used after this call.
    std::string Text() && { return std::move(text_); }

private:
    std::string text_;
};

constexpr std::string_view kRowStart = R"(<div align="left"><table border="0" width="83%"><tr>)";
constexpr std::string_view kRowEnd = "</tr></table></div>";

} // namespace

std::string HtmlReportText(const HtmlReportContent& content)
{
    Page page;
    page.Line({"<html><head><title>SMART Values</title></head>"});
    page.Line({R"(<body bgcolor="#76BCF5">)"});
    page.Line({R"(<p align="center"><b><font face="Arial">)", kKemroTitle, "</font></b></p>"});
    page.Line({R"(<p align="left">)", Escaped(content.DriveLine), "<br>"});
    page.Line({"Model: ", Escaped(content.Model), "<br>"});
    page.Line({"Firmware: ", Escaped(content.Firmware), "<br>"});
    page.Line({"Serial Number: ", Escaped(content.SerialNumber), "<br>"});
    page.Line({"Cylinders: ", Escaped(content.Cylinders), "<br>"});
    page.Line({"Heads: ", Escaped(content.Heads), "<br>"});
    page.Line({"Sectors Per Track: ", Escaped(content.SectorsPerTrack), "</p>"});

    page.Line({kRowStart});
    page.Line({R"(<td width="46%">Attribute Name</td>)"});
    page.Line({R"(<td width="54%">Current Value</td>)"});
    page.Line({kRowEnd});
    for (const ShownRow& row : content.Rows) {
        page.Line({kRowStart});
        page.Line({R"(<td width="50%">)", Escaped(row.Name), "</td>"});
        page.Line({R"(<td width="50%">)", CurrentValueText(row), "</td>"});
        page.Line({kRowEnd});
    }

    page.Line({R"(<p align="center">)", "Copyright ", kCopyright, " ", kProductAuthors, "<br>",
               "Free to use, copy and pass on, unchanged and free of charge.",
               "</p></body></html>"});
    return std::move(page).Text();
}
