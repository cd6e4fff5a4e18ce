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

Form1::Form1(Form1Services services) : services_(std::move(services))
{
}

void Form1::Form_Load()
{
    state_.Loaded = true;
    state_.SSTab1.Font.Name = "Verdana";
    state_.SSTab1.Font.Size = 7;
    state_.SelectedDrive = 1;
    ClickOption1(0);
    ShowDrive(0);
    state_.Visible = true; // a first start leaves the window on the screen
}

void Form1::Form_Unload()
{
    if (state_.Timer1.Enabled)
        Timer1_Timer();
}

void Form1::ClickOption1(int Index)
{
    if (Index < 0)
        return;
    MarkOption(std::span(state_.Option1), static_cast<std::size_t>(Index),
               [this](std::size_t clicked) { Option1_Click(static_cast<std::int16_t>(clicked)); });
}

int Form1::StepOption1(int Index, bool Forward)
{
    if (Index < 0)
        return Index;
    return static_cast<int>(StepOption(
        std::span(state_.Option1), static_cast<std::size_t>(Index), Forward,
        [this](std::size_t clicked) { Option1_Click(static_cast<std::int16_t>(clicked)); }));
}

void Form1::ClickCheckBox(const Control& Box)
{
    if (&Box == &state_.Check1)
        ToggleCheck(state_.Check1, [this] { Check1_Click(); });
    else if (&Box == &state_.Check2)
        ToggleCheck(state_.Check2, [this] { Check2_Click(); });
}

void Form1::ClickImage1(int Index)
{
    Image1_Click(Index);
}

void Form1::ChooseTab(int Tab)
{
    ChangeTab(state_.SSTab1, Tab, [this](int previous) { SSTab1_Click(previous); });
}

void Form1::ClickMenu(std::string_view ItemName)
{
    if (ItemName == "mPopRestore")
        mPopRestore_Click();
    else if (ItemName == "mPopExit")
        mPopExit_Click();
}

void Form1::Elapse(const Control& Timer)
{
    if (!Timer.Enabled)
        return; // a tick that was already due when the timer was stopped
    if (&Timer == &state_.Timer1)
        Timer1_Timer();
}

void Form1::Unload()
{
    if (!state_.Loaded)
        return;
    Form_Unload();
    state_.Loaded = false;
    state_.Visible = false;
}

void Form1::Option1_Click(std::int16_t Index)
{
    ShowDrive(Index);
}

void Form1::Image1_Click(int Index)
{
    const std::string_view text = HelpText(Index);
    if (!text.empty())
        services_.Boxes.MsgBox(text, MsgBoxStyle::OkInformation, kHelpTitle);
}

void Form1::Check1_Click()
{
    state_.SaveHtmlReport = static_cast<std::uint8_t>(state_.Check1.Value);
}

void Form1::Check2_Click()
{
    state_.WarnOnDrop = static_cast<std::uint8_t>(state_.Check2.Value);
}

void Form1::SSTab1_Click(int /*PreviousTab*/)
{
    // Each visit of the About tab starts the credits again from just below their window.
    if (state_.SSTab1.Value == kAboutTab)
        state_.creditsscroll.Top = state_.creditsbox.Height + 100;
}

void Form1::Timer1_Timer()
{
    state_.Timer1.Enabled = false;
}

void Form1::mPopRestore_Click()
{
    state_.WindowState = FormWindowState::Normal;
    state_.Visible = true;
}

void Form1::mPopExit_Click()
{
    Unload();
}

void Form1::ShowDrive(std::int16_t Index)
{
    const bool isPosition = Index >= 0 && Index < static_cast<std::int16_t>(state_.Option1.size());
    const DriveReport report = isPosition ? services_.ReadDrive(Index) : DriveReport{};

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
    values[Label4Index::Model].Caption = model;
    values[Label4Index::Firmware].Caption = TrimmedDriveText(report.Firmware);
    values[Label4Index::SerialNumber].Caption = TrimmedDriveText(report.SerialNumber);
    values[Label4Index::Cylinders].Caption = std::to_string(report.Cylinders);
    values[Label4Index::Heads].Caption = std::to_string(report.Heads);
    values[Label4Index::SectorsPerTrack].Caption = std::to_string(report.SectorsPerTrack);
    values[Label4Index::Capacity].Caption =
        CapacityText(state_.TotalVolumeMB, services_.DecimalSeparator);

    ShowManufacturer(model);

    AttributeTable table = BuildAttributeTable(report);
    state_.RowsShown = static_cast<std::uint8_t>(table.Rows.size());
    state_.ShownRows = std::move(table.Rows);
    state_.Text1.Caption = std::move(table.Text);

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
