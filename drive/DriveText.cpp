/*
 * Text helpers for drives. One names a DriveKind. SwapCharPairs puts ATA word order right.
 * TrimmedDriveText cuts at the first NUL and trims blanks. PrintableDriveText trims the same way
 * and then masks bytes a terminal could act on.
 */
#include "DriveText.h"

std::string_view DriveKindText(DriveKind kind)
{
    switch (kind) {
    case DriveKind::IdeDrive:
        return "IDE Drive";
    case DriveKind::AtapiDrive:
        return "ATAPI Drive";
    case DriveKind::NvmeDrive:
        return "NVMe Drive";
    case DriveKind::NotInstalled:
        // Any value outside the listed cases also ends up as "Not Installed".
        break;
    }
    return "Not Installed";
}

std::string SwapCharPairs(std::string_view text)
{
    // The result is filled with spaces first, so an odd last character, which the loop never
    // reaches, becomes a space.
    std::string result(text.size(), ' ');
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        result[i] = text[i + 1];
        result[i + 1] = text[i];
    }
    return result;
}

std::string TrimmedDriveText(std::string_view driveText)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    std::string_view text = driveText.substr(0, driveText.find('\0'));
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For "  AB ", first is 2 and the last non-blank is 3, giving length 2 and "AB".
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string PrintableDriveText(std::string_view driveText)
{
    std::string shown = TrimmedDriveText(driveText);
    for (char& c : shown)
        if (c < 0x20 || c >= 0x7F)
            c = '?';
    return shown;
}
