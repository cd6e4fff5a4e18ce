#pragma once
// Recognising the drive's maker from its model text, which is all a drive reports about it.

#include "TwipsScale.h"

#include <string_view>

// How Label3 shows a maker: two-line names get a taller label placed higher in the frame.
struct ManufacturerCaption {
    std::string_view SearchWord; // lower case; empty for the fallback
    std::string_view Caption;
    float FontSize;
    Twips Top;
    Twips Height;
};

// The first maker whose search word occurs in the model text, ignoring the text's letter case;
// "Unknown" when none does.
const ManufacturerCaption& RecogniseManufacturer(std::string_view modelText);
