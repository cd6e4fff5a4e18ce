#pragma once
// The HTML page of the latest values (installation::Report, SMART_Values.htm): what the main window
// shows of an IDE drive, as a small page for a browser. Plain text, CR LF after every line.

#include "ShownRow.h"

#include <span>
#include <string>
#include <string_view>

// The captions as the window shows them, and the rows of its attribute table in order.
struct HtmlReportContent {
    std::string DriveLine; // "Primary Master : IDE Drive"
    std::string Model;
    std::string Firmware;
    std::string SerialNumber;
    std::string Cylinders;
    std::string Heads;
    std::string SectorsPerTrack;
    std::span<const ShownRow> Rows;
};

// The whole page. Every text taken from the content is HTML-escaped: the identify strings
// come from the drive, and no drive may put markup into a page the user opens.
std::string HtmlReportText(const HtmlReportContent& content);
