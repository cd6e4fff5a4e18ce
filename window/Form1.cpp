#include "Form1.h"

#include "AnimationScene.h"
#include "AttributeTable.h"
#include "CapacityText.h"
#include "CreditsScroller.h"
#include "DriveDisplay.h"
#include "HealthBar.h"
#include "HelpTexts.h"
#include "HtmlReport.h"
#include "InstallationNames.h"
#include "Manufacturer.h"
#include "MonitoringOptions.h"
#include "SelfTestToolTip.h"
#include "ShownDrive.h"
#include "SysTray.h"
#include "ToolkitEvents.h"
#include "Uptime.h"
#include "ValueDrops.h"
#include "mVolumeInfo.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace {

using platform::MsgBoxStyle;

constexpr int kAboutTab = 2;

} // namespace

Form1::Form1(Form1Services services) : services_(std::move(services))
{
}

template <typename Handling>
void Form1::Deliver(Handling&& handling)
{
    if (handlerRunning_)
        return;
    handlerRunning_ = true;
    handling();
    handlerRunning_ = false;
}

void Form1::Load()
{
    Deliver([this] { Form_Load(); });
}

void Form1::Form_Load()
{
    state_.Loaded = true;
    StartCredits();
    animationStart_ = services_.Ticks.GetTickCount64();
    state_.SSTab1.Font.Name = "Verdana";
    state_.SSTab1.Font.Size = 7;
    if (const auto saved = LoadSavedState(services_.Files))
        RestoreFromStateFile(*saved);
    else
        StartWithDefaults();
    ShowUptime();
    state_.Timer4.Enabled = true;
    List1_Click();
}

void Form1::RestoreFromStateFile(const SavedState& saved)
{
    state_.SavedLines = saved.SavedLines;
    FillVolumeList();
    // A number line that cannot be read leaves its field as it was: 0.
    state_.SelectedDrive = saved.SelectedDrive.value_or(state_.SelectedDrive);
    state_.IntervalMinutes = saved.IntervalMinutes.value_or(state_.IntervalMinutes);
    state_.WarnOnDrop = saved.WarnOnDrop.value_or(state_.WarnOnDrop);
    state_.SaveHtmlReport = saved.SaveHtmlReport.value_or(state_.SaveHtmlReport);

    // Marking another button than the designed one shows that drive already; it is shown
    // (again) all the same. Drive 0, from a damaged line, shows only "Not Installed".
    const auto index = static_cast<std::int16_t>(state_.SelectedDrive - 1);
    MarkOption1(index);
    ShowDrive(index);

    // An interval the slider cannot show leaves the slider where it was.
    Control& slider = state_.Slider1;
    if (state_.IntervalMinutes >= slider.Min && state_.IntervalMinutes <= slider.Max)
        slider.Value = state_.IntervalMinutes;
    state_.CheckTicks = CheckTicksFor(state_.IntervalMinutes);
    state_.Timer2.Enabled = true;
    ShowIntervalOptions();
    SetCheckValue(state_.Check1, state_.SaveHtmlReport == 1 ? 1 : 0, [this] { Check1_Click(); });
    SetCheckValue(state_.Check2, state_.WarnOnDrop == 1 ? 1 : 0, [this] { Check2_Click(); });

    if (state_.WarnOnDrop == 1 && state_.IntervalMinutes > 0)
        CheckValueDrops();

    state_.Visible = true;
    AddTrayIcon();
    HideInTray();
}

void Form1::StartWithDefaults()
{
    state_.SelectedDrive = 1;
    MarkOption1(0);
    state_.IntervalMinutes = 30;
    state_.Slider1.Value = 30;
    state_.Label10.Caption = "30";
    // The flags follow the boxes as designed: warnings on, no HTML report.
    state_.SaveHtmlReport = static_cast<std::uint8_t>(state_.Check1.Value);
    state_.WarnOnDrop = static_cast<std::uint8_t>(state_.Check2.Value);
    state_.CheckTicks = CheckTicksFor(state_.IntervalMinutes);
    ShowDrive(0);
    FillVolumeList();
    // The window stays on the screen; the icon is there all the same, so that a minimised
    // window can always come back.
    state_.Visible = true;
    AddTrayIcon();
}

void Form1::Form_Unload()
{
    if (state_.Timer1.Enabled)
        Timer1_Timer();
    services_.Tray.Shell_NotifyIconA(NIM_DELETE, &TrayIconRecord);
}

void Form1::Form_Resize()
{
    if (state_.WindowState == FormWindowState::Minimized)
        HideInTray();
}

namespace {

using EventHandler = const Control* (Form1::*)(const ControlEvent&);

struct EventRoute {
    std::string_view Name;
    ControlAction Action;
    EventHandler Handler;
};

} // namespace

const Control* Form1::Handle(const ControlEvent& Event)
{
    // Every event the window handles, by the design name it happens to.
    static constexpr EventRoute kRoutes[] = {
        {"Option1", ControlAction::Click, &Form1::ClickOption1},
        {"Option1", ControlAction::KeyStep, &Form1::StepOption1},
        {"Image1", ControlAction::Click, &Form1::ClickImage1},
        {"SSTab1", ControlAction::ValueChange, &Form1::ChooseTab},
        {"Check1", ControlAction::Click,
         &Form1::ClickCheckBox<&Form1State::Check1, &Form1::Check1_Click>},
        {"Check2", ControlAction::Click,
         &Form1::ClickCheckBox<&Form1State::Check2, &Form1::Check2_Click>},
        {"Slider1", ControlAction::ValueChange, &Form1::ScrollSlider1},
        {"List1", ControlAction::ValueChange, &Form1::ChooseList1Line},
        {"mPopRestore", ControlAction::MenuChoice,
         &Form1::ChooseMenuItem<&Form1::mPopRestore_Click>},
        {"mPopExit", ControlAction::MenuChoice, &Form1::ChooseMenuItem<&Form1::mPopExit_Click>},
        {"Timer1", ControlAction::TimerElapsed,
         &Form1::Elapse<&Form1State::Timer1, &Form1::Timer1_Timer>},
        {"Timer2", ControlAction::TimerElapsed,
         &Form1::Elapse<&Form1State::Timer2, &Form1::Timer2_Timer>},
        {"Timer3", ControlAction::TimerElapsed,
         &Form1::Elapse<&Form1State::Timer3, &Form1::Timer3_Timer>},
        {"Timer4", ControlAction::TimerElapsed,
         &Form1::Elapse<&Form1State::Timer4, &Form1::Timer4_Timer>},
    };
    const auto route = std::ranges::find_if(kRoutes, [&Event](const EventRoute& candidate) {
        return candidate.Name == Event.Name && candidate.Action == Event.Action;
    });
    const Control* focus = nullptr;
    if (route != std::end(kRoutes))
        Deliver([&] { focus = (this->*route->Handler)(Event); });
    return focus;
}

const Control* Form1::ClickOption1(const ControlEvent& Event)
{
    MarkOption1(Event.Index);
    return nullptr;
}

const Control* Form1::StepOption1(const ControlEvent& Event)
{
    if (Event.Index < 0)
        return nullptr;
    const std::size_t marked = StepOption(
        std::span(state_.Option1), static_cast<std::size_t>(Event.Index), Event.Value > 0,
        [this](std::size_t clicked) { Option1_Click(static_cast<std::int16_t>(clicked)); });
    return marked < state_.Option1.size() ? &state_.Option1[marked] : nullptr;
}

const Control* Form1::ClickImage1(const ControlEvent& Event)
{
    Image1_Click(Event.Index);
    return nullptr;
}

const Control* Form1::ChooseTab(const ControlEvent& Event)
{
    ChangeTab(state_.SSTab1, Event.Value, [this](int previous) { SSTab1_Click(previous); });
    return nullptr;
}

// An enabled box toggles and raises its Click.
template <Control Form1State::*Box, void (Form1::*Click)()>
const Control* Form1::ClickCheckBox(const ControlEvent& /*Event*/)
{
    Control& box = state_.*Box;
    if (box.Enabled)
        SetCheckValue(box, 1 - box.Value, [this] { (this->*Click)(); });
    return nullptr;
}

// An enabled slider moves and raises Slider1_Scroll.
const Control* Form1::ScrollSlider1(const ControlEvent& Event)
{
    Control& slider = state_.Slider1;
    if (slider.Enabled) {
        slider.Value = std::clamp(Event.Value, slider.Min, slider.Max);
        Slider1_Scroll();
    }
    return nullptr;
}

// Selects line Value (-1: none) and raises List1_Click.
const Control* Form1::ChooseList1Line(const ControlEvent& Event)
{
    const auto lines = static_cast<int>(state_.List1.Items.size());
    state_.List1.ListIndex = Event.Value >= 0 && Event.Value < lines ? Event.Value : -1;
    List1_Click();
    return nullptr;
}

template <void (Form1::*Click)()>
const Control* Form1::ChooseMenuItem(const ControlEvent& /*Event*/)
{
    (this->*Click)();
    return nullptr;
}

// A tick that was already due when its timer was stopped raises nothing.
template <Control Form1State::*Timer, void (Form1::*Raise)()>
const Control* Form1::Elapse(const ControlEvent& /*Event*/)
{
    if ((state_.*Timer).Enabled)
        (this->*Raise)();
    return nullptr;
}

void Form1::ShowAnimationFrame()
{
    Deliver([this] {
        state_.ShockwaveFlash1.Value =
            AnimationFrame(services_.Ticks.GetTickCount64() - animationStart_);
    });
}

// The window is as the toolkit reports it, whatever runs: a restore that follows then brings
// back a window that was minimised while a box was open.
void Form1::ChangeWindowState(FormWindowState State)
{
    if (state_.WindowState == State)
        return;
    state_.WindowState = State;
    Deliver([this] { Form_Resize(); });
}

void Form1::NotifyIconCallback(LPARAM MouseMessage)
{
    Deliver([this, MouseMessage] {
        switch (DecodeTrayMessage(MouseMessage)) {
        case TrayRequest::ShowWindow:
            RestoreWindow();
            break;
        case TrayRequest::OpenMenu:
            services_.Window.SetForegroundWindow(services_.Window.hWnd());
            services_.Window.PopupMenu(state_.mPopupSys);
            break;
        case TrayRequest::None:
            break;
        }
    });
}

// Gone, the icon could no longer bring a hidden window back: the window comes back on the
// screen and into the taskbar. Back, the window stays where it is; minimising it hides it in the
// icon again (Form_Resize).
void Form1::NotificationAreaChanged()
{
    Deliver([this] {
        if (!state_.Loaded || services_.Tray.IsAvailable())
            return;
        state_.ShowInTaskbar = true;
        if (!state_.Visible)
            RestoreWindow();
    });
}

void Form1::Unload()
{
    Deliver([this] { UnloadWindow(); });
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

void Form1::SSTab1_Click(int /*PreviousTab*/)
{
    // Each visit of the About tab starts the credits again from just below their window.
    if (state_.SSTab1.Value == kAboutTab) {
        state_.creditsscroll.Top = state_.creditsbox.Height + 100;
        StartCredits();
    }
}

void Form1::Slider1_Scroll()
{
    state_.IntervalMinutes = static_cast<std::uint8_t>(state_.Slider1.Value);
    state_.CheckTicks = CheckTicksFor(state_.IntervalMinutes);
    state_.SaveHtmlReport = static_cast<std::uint8_t>(state_.Check1.Value);
    state_.WarnOnDrop = static_cast<std::uint8_t>(state_.Check2.Value);
    ShowIntervalOptions();
    // Saved once the slider has rested; a move while the save waits is saved with it.
    state_.Timer1.Enabled = true;
}

void Form1::Check1_Click()
{
    state_.SaveHtmlReport = static_cast<std::uint8_t>(state_.Check1.Value);
    SaveState();
}

void Form1::Check2_Click()
{
    state_.WarnOnDrop = static_cast<std::uint8_t>(state_.Check2.Value);
    SaveState();
}

void Form1::Timer1_Timer()
{
    state_.Timer1.Enabled = false;
    SaveState();
}

void Form1::Timer2_Timer()
{
    if (!checkTimer_.Tick(state_.IntervalMinutes, state_.CheckTicks))
        return;
    if (!services_.Files.FileExists(installation::StateFile)) {
        SaveState();
    } else {
        const SavedState saved = LoadSavedState(services_.Files).value_or(SavedState{});
        state_.SavedLines = saved.SavedLines;
        if (CheckReadsDrive(saved.SelectedDrive, state_.SelectedDrive, state_.WarnOnDrop,
                            state_.IntervalMinutes)) {
            ShowDrive(static_cast<std::int16_t>(state_.SelectedDrive - 1));
            CheckValueDrops();
        }
    }
    // Only now, after the warning box has been closed.
    checkTimer_.CheckFinished();
}

void Form1::List1_Click()
{
    // The volume of the selected line, by its record: none when no line is selected.
    const int line = state_.List1.ListIndex;
    const std::vector<ListedVolume>& volumes = state_.ListedVolumes;
    const ListedVolume* selected = line >= 0 && static_cast<std::size_t>(line) < volumes.size()
                                       ? &volumes[static_cast<std::size_t>(line)]
                                       : nullptr;
    const LogicalDetails details = ReadLogicalDetails(services_.Volumes, selected);
    state_.Label4[Label4Index::BytesPerSector].Caption = details.BytesPerSector;
    state_.Label4[Label4Index::SectorsPerCluster].Caption = details.SectorsPerCluster;
}

void Form1::Timer3_Timer()
{
    const CreditsScroller scroller{static_cast<std::int64_t>(state_.creditsscroll.Height),
                                   static_cast<std::int64_t>(state_.creditsbox.Height) + 100};
    const ULONGLONG ticks =
        (services_.Ticks.GetTickCount64() - creditsStart_.Tick) / kCreditsTickMs;
    state_.creditsscroll.Top = static_cast<Twips>(CreditsTop(scroller, creditsStart_.Top, ticks));
}

void Form1::Timer4_Timer()
{
    state_.Timer4.Enabled = false;
    ShowUptime();
    state_.Timer4.Enabled = true;
}

void Form1::mPopRestore_Click()
{
    RestoreWindow();
}

void Form1::mPopExit_Click()
{
    UnloadWindow();
}

void Form1::ShowDrive(std::int16_t Index)
{
    const bool isPosition = Index >= 0 && Index < static_cast<std::int16_t>(state_.Option1.size());
    const DriveReport report = isPosition ? services_.Disk.ReadDrive(Index) : DriveReport{};

    std::string position =
        isPosition ? state_.Option1[static_cast<std::size_t>(Index)].Caption + " : " : "";

    const platform::PositionNote note =
        isPosition ? services_.Disk.PositionNote(Index) : platform::PositionNote();
    // A position's tooltip names the device behind it, and, when it shows "Not Installed" or a
    // drive read only in part for want of access, tells why on a line of its own: what stood in
    // the way at this position, not at another one read since.
    const bool shortOfAccess = report.Kind == DriveKind::NotInstalled || !note.Shortfall.empty();
    if (isPosition)
        state_.Option1[static_cast<std::size_t>(Index)].ToolTip =
            ToolTipLines({note.DeviceNode, shortOfAccess ? note.AccessProblem : ""});

    ClearDriveDisplay();
    state_.Drive = ShownDriveOf(std::move(position), report,
                                CapacityText(state_.TotalVolumeMB, services_.DecimalSeparator));
    // A drive read only in part says what is missing in the drive line's tooltip (the line
    // itself has no room for it), with a sensor's temperature standing in for the drive's own;
    // a drive that keeps a self-test log tells of its latest test there.
    const std::optional<DriveSelfTests> selfTests =
        state_.Drive.Figures ? services_.Disk.ReadSelfTests(Index) : std::nullopt;
    state_.Label12.ToolTip = ToolTipLines(
        {note.Shortfall, TemperatureToolTip(note.SensorCelsius), SelfTestToolTip(selfTests)});
    ShowDriveCaptions(state_);
    if (!state_.Drive.Figures)
        return;

    state_.SelectedDrive = static_cast<std::uint8_t>(Index + 1);
    ShowManufacturer(state_.Drive.Figures->Model);

    AttributeTable table = BuildAttributeTable(report);
    state_.RowsShown = static_cast<std::uint8_t>(table.Rows.size());
    state_.ShownRows = std::move(table.Rows);
    state_.Text1.Caption = std::move(table.Text);
    state_.Text1.ItemToolTips = std::move(table.ToolTips);

    SaveState();
    if (state_.SaveHtmlReport == 1)
        WriteHtmlReport();
    List1_Click();
    // An NVMe drive that refused its health log has no figures to grade; no grade beats GOOD.
    if (report.Kind == DriveKind::NvmeDrive && !report.Health)
        ClearDriveHealth(state_);
    else
        ShowDriveHealth(state_);
}

void Form1::ClearDriveDisplay()
{
    state_.Drive.Figures.reset();
    for (Control& value : state_.Label4)
        value.Caption.clear();
    state_.Label3.Caption.clear();
    state_.Text1.Caption.clear();
    state_.Text1.ItemToolTips.clear();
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

void Form1::SaveState()
{
    ::SaveState(
        services_.Files,
        {state_.SelectedDrive, state_.IntervalMinutes, state_.WarnOnDrop, state_.SaveHtmlReport},
        RowsOnShow());
}

void Form1::CheckValueDrops()
{
    const std::vector<std::string> dropped = ::CheckValueDrops(state_.SavedLines, RowsOnShow());
    if (!dropped.empty())
        services_.Boxes.MsgBox(DropWarningText(dropped), MsgBoxStyle::OkExclamation,
                               kDropWarningTitle);
}

void Form1::WriteHtmlReport()
{
    const std::optional<DriveFigures>& ide = state_.Drive.Figures;
    if (!ide)
        return; // no IDE drive on show: the page of the last one stays
    const HtmlReportContent content{state_.Drive.DriveLine,
                                    ide->Model,
                                    ide->Firmware,
                                    ide->SerialNumber,
                                    GeometryText(*ide, ide->Cylinders),
                                    GeometryText(*ide, ide->Heads),
                                    GeometryText(*ide, ide->SectorsPerTrack),
                                    RowsOnShow()};
    // Rewritten at every periodic check with the option on: the same page is left alone.
    services_.Files.WriteChangedFile(installation::Report, HtmlReportText(content));
}

void Form1::FillVolumeList()
{
    state_.ListedVolumes = ListFixedVolumes(services_.Volumes, state_.TotalVolumeMB);
    Control& list = state_.List1;
    list.Items.clear();
    list.ItemToolTips.clear();
    list.ListIndex = -1;
    for (const ListedVolume& volume : state_.ListedVolumes) {
        list.Items.push_back(VolumeLine(volume.Figures));
        list.ItemToolTips.push_back(volume.ToolTip);
    }
}

void Form1::ShowUptime()
{
    state_.Label37.Caption = UptimeSentence(services_.Ticks.GetTickCount64());
}

void Form1::StartCredits()
{
    creditsStart_ = {static_cast<std::int64_t>(state_.creditsscroll.Top),
                     services_.Ticks.GetTickCount64()};
}

void Form1::ShowIntervalOptions()
{
    const IntervalDisplay display = ShowInterval(state_.IntervalMinutes);
    state_.Label10.Caption = display.Number;
    state_.Label11.Caption = std::string(display.Unit);
    state_.Label17.Visible = display.MonitoringOffShown;
    state_.Check1.Enabled = display.CheckBoxesEnabled;
    state_.Check2.Enabled = display.CheckBoxesEnabled;
}

void Form1::MarkOption1(int Index)
{
    if (Index < 0)
        return;
    MarkOption(std::span(state_.Option1), static_cast<std::size_t>(Index),
               [this](std::size_t clicked) { Option1_Click(static_cast<std::int16_t>(clicked)); });
}

void Form1::UnloadWindow()
{
    if (!state_.Loaded)
        return;
    Form_Unload();
    state_.Loaded = false;
    state_.Visible = false;
}

void Form1::AddTrayIcon()
{
    TrayIconRecord = TrayIconRecordFor(services_.Window.hWnd(), services_.Window.Icon());
    services_.Tray.Shell_NotifyIconA(NIM_ADD, &TrayIconRecord);
}

// Without a notification area the icon could not bring the window back: it then stays on the
// screen (and in the taskbar) until one appears.
void Form1::HideInTray()
{
    const bool trayShown = services_.Tray.IsAvailable();
    state_.ShowInTaskbar = !trayShown;
    if (trayShown)
        state_.Visible = false;
}

// Window state normal first, so that a minimised window comes back at its normal size.
void Form1::RestoreWindow()
{
    state_.WindowState = FormWindowState::Normal;
    services_.Window.SetForegroundWindow(services_.Window.hWnd());
    state_.Visible = true;
}

std::span<const ShownRow> Form1::RowsOnShow() const
{
    return std::span(state_.ShownRows)
        .first(std::min<std::size_t>(state_.RowsShown, state_.ShownRows.size()));
}
