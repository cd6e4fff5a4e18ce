/*
 * Fills the HDD Specifics captions from the drive record, always setting the drive line and
 * setting the seven values only when the record has figures.
 */
#include "DriveDisplay.h"

void ShowDriveCaptions(Form1State& form)
{
    form.Label12.Caption = form.Drive.DriveLine;
    auto& values = form.Label4;
    const std::optional<DriveFigures>& ide = form.Drive.Figures;
    // Without figures the seven values are emptied, so a drive shown earlier leaves nothing
    // behind.
    if (!ide) {
        for (std::size_t index = Label4Index::Model; index <= Label4Index::Capacity; ++index)
            values[index].Caption.clear();
        return;
    }
    // Text fields are copied as they stand; only the three geometry figures are formatted.
    values[Label4Index::Model].Caption = ide->Model;
    values[Label4Index::Firmware].Caption = ide->Firmware;
    values[Label4Index::SerialNumber].Caption = ide->SerialNumber;
    values[Label4Index::Cylinders].Caption = GeometryText(*ide, ide->Cylinders);
    values[Label4Index::Heads].Caption = GeometryText(*ide, ide->Heads);
    values[Label4Index::SectorsPerTrack].Caption = GeometryText(*ide, ide->SectorsPerTrack);
    values[Label4Index::Capacity].Caption = ide->Capacity;
}
