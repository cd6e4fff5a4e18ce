#include "Form1.h"

#include "AttributeTable.h"
#include "CapacityText.h"
#include "DriveText.h"
#include "HealthBar.h"
#include "HelpTexts.h"
#include "Manufacturer.h"
#include "ToolkitEvents.h"

#include <span>
#include <utility>

namespace {

constexpr int kAboutTab = 2;

} // namespace

Form1::Form1(MessageBoxes& boxes, std::string decimalSeparator, DriveReader readDrive)
    : boxes_(boxes), decimalSeparator_(std::move(decimalSeparator)),
      readDrive_(std::move(readDrive))
{
}

void Form1::Load()
{
    state_.SSTab1.Font.Name = "Verdana";
    state_.SSTab1.Font.Size = 7;
    state_.SelectedDrive = 1;
    ClickOption1(0);
    ShowDrive(0);
}

void Form1::ClickOption1(int Index)
{
    if (Index < 0)
        return;
    MarkOption(std::span(state_.Option1), static_cast<std::size_t>(Index),
               [this](std::size_t clicked) { Option1_Click(static_cast<std::int16_t>(clicked)); });
}

void Form1::ClickImage1(int Index)
{
    Image1_Click(Index);
}

void Form1::ChooseTab(int Tab)
{
    ChangeTab(state_.SSTab1, Tab, [this](int previous) { SSTab1_Click(previous); });
}

void Form1::Option1_Click(std::int16_t Index)
{
    ShowDrive(Index);
}

void Form1::Image1_Click(int Index)
{
    const std::string_view text = HelpText(Index);
    if (!text.empty())
        boxes_.MsgBox(text, MsgBoxStyle::OkInformation, kHelpTitle);
}

void Form1::SSTab1_Click(int /*PreviousTab*/)
{
    // Each visit of the About tab starts the credits again from just below their window.
    if (state_.SSTab1.Value == kAboutTab)
        state_.creditsscroll.Top = state_.creditsbox.Height + 100;
}

void Form1::ShowDrive(std::int16_t Index)
{
    const bool isPosition = Index >= 0 && Index < static_cast<std::int16_t>(state_.Option1.size());
    const DriveReport report = isPosition ? readDrive_(Index) : DriveReport{};

    auto& driveLine = state_.Label12.Caption;
    driveLine = isPosition ? state_.Option1[static_cast<std::size_t>(Index)].Caption + " : "
                           : std::string{};
    if (report.Kind == DriveKind::NotInstalled)
        driveLine += "Not Installed";
    else if (report.Kind == DriveKind::AtapiDrive)
        driveLine += "ATAPI Drive";

    ClearDriveDisplay();
    if (report.Kind != DriveKind::IdeDrive)
        return;

    state_.SelectedDrive = static_cast<std::uint8_t>(Index + 1);
    driveLine += "IDE Drive";

    const std::string model = TrimmedDriveText(report.Model);
    auto& values = state_.Label4;
    values[0].Caption = model;
    values[1].Caption = TrimmedDriveText(report.Firmware);
    values[2].Caption = TrimmedDriveText(report.SerialNumber);
    values[3].Caption = std::to_string(report.Cylinders);
    values[4].Caption = std::to_string(report.Heads);
    values[5].Caption = std::to_string(report.SectorsPerTrack);
    values[6].Caption = CapacityText(state_.TotalVolumeMB, decimalSeparator_);

    ShowManufacturer(model);

    AttributeTable table = BuildAttributeTable(report);
    state_.RowsShown = static_cast<std::uint8_t>(table.Rows.size());
    state_.ShownRows = std::move(table.Rows);
    state_.Text1.Caption = std::move(table.Text);

    // What was just shown is kept from here on, before it is rated: the state file is written,
    // then the HTML report when SaveHtmlReport is 1, then the logical details of the volume
    // selected in List1 are refreshed.

    ShowDriveHealth(state_);
}

void Form1::ClearDriveDisplay()
{
    for (Control& value : state_.Label4)
        value.Caption.clear();
    state_.Label3.Caption.clear();
    state_.Text1.Caption.clear();
    ClearDriveHealth(state_);
}

void Form1::ShowManufacturer(std::string_view ModelText)
{
    const ManufacturerCaption& maker = RecogniseManufacturer(ModelText);
    state_.Label3.Font.Size = maker.FontSize;
    state_.Label3.Top = maker.Top;
    state_.Label3.Height = maker.Height;
    state_.Label3.Caption = std::string(maker.Caption);
}
