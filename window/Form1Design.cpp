// The main window as designed: every control's place, caption, font and look at load time.

#include "CheckTimer.h"
#include "Form1State.h"
#include "PositionNames.h"
#include "Product.h"

#include <string>
#include <tuple>
#include <utility>

namespace {

// Caption colour for the six frames of tab 0; BlueFrame is the only user.
constexpr OleColor kFrameCaptionBlue = Rgb(0, 0, 255);
constexpr OleColor kCreditsGrey = Rgb(0x40, 0x40, 0x40);
// The bold face for the values beside the captions in Frame3 and Frame10, and for the drive line
// and the uptime line.
const FontSpec kValueFont{"MS Sans Serif", 8.25f, true};
// A fixed-pitch face, so the columns of text in List1 and Text1 line up under their header labels.
const FontSpec kTableFont{"Courier New", 8.25f, false};
// One text row in twips. Header and caption labels use it as their height, and List1 (top 650)
// sits one row below the volume headers (top 395): 395 + 255 = 650.
constexpr Twips kRowHeight = 255;

// Builds a bare control with only kind, name, container, place and size set. Any caption left out
// stays empty, and every other property keeps Control's own default.
Control Make(ControlKind kind, std::string name, std::string container, Twips left, Twips top,
             Twips width, Twips height, std::string caption = {})
{
    Control c;
    c.Kind = kind;
    c.Name = std::move(name);
    c.Container = std::move(container);
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.Caption = std::move(caption);
    return c;
}

// Puts a control on page `page` of the tab control and overrides whatever container it was given,
// so callers pass {} as the container.
Control OnTab(int page, Control c)
{
    c.Container = "SSTab1";
    c.TabPage = page;
    return c;
}

// Makes a control element `index` of the control array `name`.
Control InArray(const char* name, std::size_t index, Control c)
{
    // For example, index 2 of "Shape1" becomes "Shape1(2)". Callers pass {} as the inner name,
    // because it is replaced here anyway.
    c.Name = std::string(name) + "(" + std::to_string(index) + ")";
    c.Index = static_cast<int>(index);
    return c;
}

// A frame placed straight on a tab page. The empty container given to Make is overwritten by
// OnTab.
Control Frame(int page, std::string name, std::string caption, Twips left, Twips top, Twips width,
              Twips height)
{
    return OnTab(page, Make(ControlKind::Frame, std::move(name), {}, left, top, width, height,
                            std::move(caption)));
}

// Every blue-captioned frame lives on tab 0, which is why the page is fixed here.
Control BlueFrame(std::string name, std::string caption, Twips left, Twips top, Twips width,
                  Twips height)
{
    Control c = Frame(0, std::move(name), std::move(caption), left, top, width, height);
    c.ForeColor = kFrameCaptionBlue;
    return c;
}

Control Label(std::string name, std::string container, Twips left, Twips top, Twips width,
              Twips height, std::string caption = {})
{
    return Make(ControlKind::Label, std::move(name), std::move(container), left, top, width, height,
                std::move(caption));
}

// A bordered, centred column header in the 3-D light colour.
Control HeaderLabel(std::string name, std::string container, Twips left, Twips top, Twips width,
                    std::string caption)
{
    Control c = Label(std::move(name), std::move(container), left, top, width, kRowHeight,
                      std::move(caption));
    c.Bordered = true;
    c.Alignment = TextAlignment::Centre;
    c.BackColor = SystemColours::Light3D;
    c.ForeColor = SystemColours::WindowText;
    return c;
}

// The parameter order is top before left, unlike Make. The credit lines sit in creditsscroll on
// white, so the strip's own white background shows around them.
Control CreditLabel(std::string name, Twips top, Twips left, Twips width, std::string caption)
{
    Control c =
        Label(std::move(name), "creditsscroll", left, top, width, kRowHeight, std::move(caption));
    c.Alignment = TextAlignment::Centre;
    c.ForeColor = kCreditsGrey;
    c.BackColor = Rgb(255, 255, 255);
    return c;
}

// A timer placed in `container`: a timer inside a control runs only while that control can
// be seen.
Control Timer(std::string name, std::string container, int interval, bool enabled)
{
    // A timer has no size or place. Visible is forced off, so a view never draws it.
    Control c = Make(ControlKind::Timer, std::move(name), std::move(container), 0, 0, 0, 0);
    c.Interval = interval;
    c.Enabled = enabled;
    c.Visible = false;
    return c;
}

Control BadgeLabel(std::string name, Twips top, std::string caption, FontSpec font, OleColor back)
{
    // The three badges share left 2640, width 1455 and height 360. Their tops step by 360 (4560,
    // 4920, 5280), so they stack edge to edge.
    Control c = OnTab(2, Label(std::move(name), {}, 2640, top, 1455, 360, std::move(caption)));
    c.Font = std::move(font);
    c.Alignment = TextAlignment::Centre;
    c.ForeColor = SystemColours::InactiveTitleBar;
    c.BackColor = back;
    return c;
}

// Places every control of the window: `place(member, design)` gives the member its design
// and lists it, returning the control for the settings that follow.
template <typename Place>
void PlaceControls(Form1State& s, Place&& place)
{
    // SSTab1 is placed first so that AllControls lists it before the frames and controls it
    // contains. The font set on the returned reference goes onto the member in the constructor.
    Control& SSTab1 =
        place(s.SSTab1, Make(ControlKind::TabControl, "SSTab1", {}, 120, 120, 6825, 6255));
    SSTab1.Font = {"Verdana", 8.25f, false};

    // The timers: Timer1 the delayed save, Timer2 the periodic check, Timer4 the uptime line;
    // Timer3, which moves the credits, sits in their window further down.
    const std::array<std::tuple<Control&, const char*, int, bool>, 3> timers{{
        {s.Timer1, "Timer1", 5000, false},
        {s.Timer2, "Timer2", kCheckTickMs, true},
        {s.Timer4, "Timer4", 60000, false},
    }};
    // Each tuple holds a reference to a Form1State member, so `place` receives the member itself.
    // The empty container puts the timers on the window rather than on the tab control.
    for (const auto& [timer, name, interval, enabled] : timers)
        place(timer, Timer(name, {}, interval, enabled));

    // Tab 0, "HDD Specifics".
    place(s.Frame1, BlueFrame("Frame1", " Select HDD ", 240, 480, 1840, 1335));
    place(s.Frame2, BlueFrame("Frame2", " Manufacturer ", 2190, 480, 2415, 1335));
    place(s.Frame8, BlueFrame("Frame8", " S.M.A.R.T. Status ", 4710, 480, 1855, 1335));
    place(s.Frame3, BlueFrame("Frame3", " HDD Information ", 240, 1850, 3135, 1975));
    place(s.Frame10, BlueFrame("Frame10", " Logical Information ", 3490, 1850, 3090, 1975));
    place(s.Frame9, BlueFrame("Frame9", " Volume Information ", 240, 3865, 6345, 1695));

    // This table is indexed by Image1's element number, so its order must match Image1's frame
    // order. Each left sits about 315 twips inside its frame's width, which puts the 270-wide
    // picture against the right border. For example, Frame3 is 3135 wide, so 2820 + 270 = 3090.
    const std::array<std::pair<const char*, Twips>, 6> helpPlaces{{
        {"Frame1", 1530},
        {"Frame2", 2100},
        {"Frame8", 1540},
        {"Frame9", 6030},
        {"Frame3", 2820},
        {"Frame10", 2770},
    }};
    for (std::size_t i = 0; i < s.Image1.size(); ++i)
        place(s.Image1[i], InArray("Image1", i,
                                   Make(ControlKind::Image, {}, helpPlaces[i].first,
                                        helpPlaces[i].second, 120, 270, 270)));

    // One button per drive position, captioned with its name.
    const std::array<Twips, 4> optionWidths{1335, 1335, 1695, 1575};
    // The option buttons step down one row each, at tops 240 + 240 × i, so the fourth sits at 960.
    // optionWidths and the position names are read by the same index, which must stay below 4.
    for (std::size_t i = 0; i < s.Option1.size(); ++i) {
        Control& option =
            place(s.Option1[i],
                  InArray("Option1", i,
                          Make(ControlKind::OptionButton, {}, "Frame1", 120,
                               240 + 240 * static_cast<Twips>(i), optionWidths[i], kRowHeight,
                               std::string(platform::PositionName(static_cast<int>(i))))));
        // Only the first position starts selected. The other three are cleared.
        option.Value = i == 0 ? 1 : 0;
    }

    Control& Label3 = place(s.Label3, Label("Label3", "Frame2", 120, 480, 2175, 795));
    Label3.Font = {"OCR A Extended", 20.25f, false};
    Label3.Alignment = TextAlignment::Centre;

    // Shape1's bars are 135 high with tops 195 apart, leaving 60 between them. The last bar ends
    // at 255 + 585 + 135 = 975, just above Label39 at 990.
    for (std::size_t i = 0; i < s.Shape1.size(); ++i)
        place(s.Shape1[i], InArray("Shape1", i,
                                   Make(ControlKind::Shape, {}, "Frame8", 360,
                                        255 + 195 * static_cast<Twips>(i), 975, 135)));
    Control& Label39 = place(s.Label39, Label("Label39", "Frame8", 120, 990, 1575, 315));
    Label39.Font = {"Arial", 14.25f, true};
    Label39.Alignment = TextAlignment::Centre;

    Control& Label12 = place(s.Label12, Label("Label12", "Frame3", 150, 385, 2800, kRowHeight));
    Label12.Font = kValueFont;
    // The rows of the two information frames: a caption at the left, its value beside it.
    struct InformationRow {
        Control& caption;
        const char* captionName;
        const char* text;
        const char* frame;
        Twips top;
        std::size_t value;
        Twips valueLeft;
        Twips valueWidth;
    };
    const InformationRow rows[] = {
        {s.Label1, "Label1", "Model:", "Frame3", 710, Label4Index::Model, 960, 2055},
        {s.Label33, "Label33", "Capacity:", "Frame3", 1005, Label4Index::Capacity, 1200, 1815},
        {s.Label5, "Label5", "Firmware:", "Frame3", 1300, Label4Index::Firmware, 1200, 1815},
        {s.Label2, "Label2", "Serial Number:", "Frame3", 1600, Label4Index::SerialNumber, 1320,
         1695},
        {s.Label6, "Label6", "Cylinders:", "Frame10", 385, Label4Index::Cylinders, 1800, 1095},
        {s.Label7, "Label7", "Heads:", "Frame10", 710, Label4Index::Heads, 1680, 1215},
        {s.Label8, "Label8", "Sectors per Track:", "Frame10", 1005, Label4Index::SectorsPerTrack,
         1920, 975},
        {s.Label34, "Label34", "Bytes per Sector:", "Frame10", 1300, Label4Index::BytesPerSector,
         1920, 975},
        {s.Label35, "Label35", "Sectors per Cluster:", "Frame10", 1600,
         Label4Index::SectorsPerCluster, 1920, 975},
    };
    // Each caption is sized to end exactly where its value starts: Model runs from 150 to 960
    // (width 810), then its value from 960 to 3015. The values of each frame share one right edge,
    // 3015 in Frame3 and 2895 in Frame10, so their right-aligned text lines up.
    for (const InformationRow& row : rows) {
        place(row.caption, Label(row.captionName, row.frame, 150, row.top, row.valueLeft - 150,
                                 kRowHeight, row.text));
        Control& value = place(
            s.Label4[row.value],
            InArray("Label4", row.value,
                    Label({}, row.frame, row.valueLeft, row.top, row.valueWidth, kRowHeight)));
        value.Font = kValueFont;
        value.Alignment = TextAlignment::Right;
    }

    Control& List1 =
        place(s.List1, Make(ControlKind::ListBox, "List1", "Frame9", 150, 650, 6030, 870));
    List1.Font = kTableFont;
    List1.BackColor = SystemColours::WindowBackground;
    List1.ForeColor = SystemColours::WindowText;
    const std::array<std::tuple<const char*, Twips, Twips>, 7> volumeHeaders{{
        {"Vol.", 150, 400},
        {"Label", 540, 1695},
        {"Serial", 2220, 1070},
        {"File Sys.", 3270, 820},
        {"Total MB", 4080, 825},
        {"Free MB", 4890, 690},
        {"% Used", 5570, 615},
    }};
    // volumeHeaders is read with Label29's index, so both need seven entries. The ButtonText
    // colour set through the returned reference replaces the WindowText that HeaderLabel gave.
    for (std::size_t i = 0; i < s.Label29.size(); ++i) {
        const auto& [caption, left, width] = volumeHeaders[i];
        place(s.Label29[i],
              InArray("Label29", i, HeaderLabel({}, "Frame9", left, 395, width, caption)))
            .ForeColor = SystemColours::ButtonText;
    }

    // The uptime line sits on tab 0 under the Volume Information frame, which ends at 3865 + 1695
    // = 5560.
    Control& Label37 = place(s.Label37, OnTab(0, Label("Label37", {}, 240, 5760, 6375, 375)));
    Label37.Font = kValueFont;
    Label37.Alignment = TextAlignment::Centre;
    Label37.ForeColor = SystemColours::WindowText;

    // Tab 1, "S.M.A.R.T. Values".
    Control& Label38 =
        place(s.Label38, OnTab(1, HeaderLabel("Label38", {}, 240, 540, 425, "I.D.")));
    // Only the "I.D." header is switched to ButtonText. The other four headers keep HeaderLabel's
    // WindowText.
    Label38.ForeColor = SystemColours::ButtonText;
    place(s.Label13, OnTab(1, HeaderLabel("Label13", {}, 650, 540, 3120, "Attribute Name")));
    place(s.Label14, OnTab(1, HeaderLabel("Label14", {}, 3755, 540, 1050, "Current Value")));
    place(s.Label15, OnTab(1, HeaderLabel("Label15", {}, 4790, 540, 885, "Threshold")));
    place(s.Label16, OnTab(1, HeaderLabel("Label16", {}, 5660, 540, 965, "Worst Value")));
    Control& Text1 =
        place(s.Text1, OnTab(1, Make(ControlKind::TextBox, "Text1", {}, 240, 785, 6375, 1710)));
    Text1.Font = kTableFont;
    Text1.BackColor = SystemColours::WindowBackground;
    Text1.ForeColor = SystemColours::WindowText;

    place(s.Frame11, Frame(1, "Frame11", " Options ", 240, 2640, 6375, 3375));
    // Frame4, Frame6 and Frame5 have no caption of their own. Their tops (240, 1800, 2580) stack
    // them inside Frame11's " Options " border.
    place(s.Frame4, Make(ControlKind::Frame, "Frame4", "Frame11", 120, 240, 6135, 1455));
    place(s.Frame6, Make(ControlKind::Frame, "Frame6", "Frame11", 120, 1800, 6135, 675));
    place(s.Frame5, Make(ControlKind::Frame, "Frame5", "Frame11", 120, 2580, 6135, 675));

    // The slider's range and starting value must agree with Label10's "30" and with Label17 being
    // hidden. Only an interval of 0 shows the "off" text.
    Control& Slider1 =
        place(s.Slider1, Make(ControlKind::Slider, "Slider1", "Frame4", 1560, 720, 3495, 555));
    Slider1.Min = 0;
    Slider1.Max = 60;
    Slider1.Value = 30;
    place(s.Label9, Label("Label9", "Frame4", 1560, 330, 2400, kRowHeight,
                          "Monitor S.M.A.R.T. Values Every"));
    Control& Label10 =
        place(s.Label10, Label("Label10", "Frame4", 3960, 330, 375, kRowHeight, "30"));
    // This edits only the bold flag of the default font, leaving face and size as they were.
    Label10.Font.Bold = true;
    Label10.Alignment = TextAlignment::Centre;
    place(s.Label11, Label("Label11", "Frame4", 4320, 330, 735, kRowHeight, "Minutes"));
    Control& Label17 = place(
        s.Label17, Label("Label17", "Frame4", 240, 375, 1095, 735, "Automatic Monitoring Off"));
    Label17.ForeColor = Rgb(192, 0, 0);
    Label17.Font = {"MS Sans Serif", 9.75f, true};
    Label17.Alignment = TextAlignment::Centre;
    // The label starts hidden because the slider starts at 30 rather than 0.
    Label17.Visible = false;

    Control& Check2 =
        place(s.Check2, Make(ControlKind::CheckBox, "Check2", "Frame6", 240, 240, 5775, kRowHeight,
                             "Display Warning Message If S.M.A.R.T. Values Drop"));
    // A value of 1 starts the drop warning switched on. Check1 is left at its default value, so
    // the report starts off unless that default is 1.
    Check2.Value = 1;
    place(s.Check1, Make(ControlKind::CheckBox, "Check1", "Frame5", 240, 240, 5775, kRowHeight,
                         "Save Latest S.M.A.R.T. Values as HTML Document In Program Path"));

    // Tab 2, "About".
    place(s.ShockwaveFlash1,
          OnTab(2, Make(ControlKind::FlashPlayer, "ShockwaveFlash1", {}, 480, 720, 2550, 2535)));
    Control& Picture2 =
        place(s.Picture2,
              OnTab(2, Make(ControlKind::PictureBox, "Picture2", {}, 3360, 1080, 3200, 1815)));
    // Picture2 is disabled, so clicks on the credits' frame and the boxes inside it do nothing.
    Picture2.Enabled = false;
    Picture2.BackColor = Rgb(255, 255, 255);
    Control& creditsbox = place(s.creditsbox, Make(ControlKind::PictureBox, "creditsbox",
                                                   "Picture2", 175, 100, 2895, 2000));
    creditsbox.BackColor = Rgb(255, 255, 255);
    // creditsscroll is 4215 tall inside the 2000-tall creditsbox, so only part of the credits
    // shows at a time. That height reaches past the last line at 3840 + 255.
    Control& creditsscroll = place(s.creditsscroll, Make(ControlKind::PictureBox, "creditsscroll",
                                                         "creditsbox", 0, 0, 2895, 4215));
    creditsscroll.BackColor = Rgb(255, 255, 255);
    // Timer3 is placed inside creditsbox, after creditsscroll, its container.
    place(s.Timer3, Timer("Timer3", "creditsbox", 10, true));

    // The credit lefts roughly centre each line in the 2895-wide strip. For example, Label18 at
    // 120 + 2655 / 2 ≈ 1447, half of 2895.
    Control& Label28 = place(s.Label28, CreditLabel("Label28", 120, 400, 2040, "quillaro.example"));
    // This height, and Label18's below, override CreditLabel's one-row height for the larger
    // fonts.
    Label28.Height = 375;
    Label28.ForeColor = Rgb(255, 0, 0);
    Label28.Font = {"Arial", 9.75f, true};
    Control& Label18 = place(s.Label18, CreditLabel("Label18", 480, 120, 2655, kProductTitle));
    Label18.Height = 495;
    Label18.Font = {"Arial", 9.75f, true};
    Control& Label36 = place(s.Label36, CreditLabel("Label36", 960, 840, 1095, kCopyright));
    Label36.ForeColor = SystemColours::ButtonText;
    // Label36 drops the grey-on-white look of the other credits for the button colours.
    Label36.BackColor = SystemColours::ButtonFace;
    place(s.Label19, CreditLabel("Label19", 1320, 650, 1455, kProductAuthors));
    place(s.Label21,
          CreditLabel("Label21", 1800, 95, 2655, std::string(kProductName) + " is free software:"));
    place(s.Label22, CreditLabel("Label22", 2040, 35, 2895, "use it, copy it and pass it on"));
    place(s.Label20, CreditLabel("Label20", 2280, 205, 2415, "free of charge, unchanged,"));
    place(s.Label23, CreditLabel("Label23", 2520, 80, 2655, "together with its help file"));
    place(s.Label27, CreditLabel("Label27", 2760, 155, 2535, "and its licence."));
    place(s.Label26, CreditLabel("Label26", 3360, 250, 2280, "More tools for your disks"));
    place(s.Label25, CreditLabel("Label25", 3600, 315, 2175, "are waiting for you at"));
    place(s.Label24, CreditLabel("Label24", 3840, 80, 2655, "quillaro.example"));

    place(s.Frame7, Frame(2, "Frame7", {}, 1560, 3720, 3975, 645));
    Control& Label40 =
        place(s.Label40, Label("Label40", "Frame7", 240, 240, 3495, 375, "quillaro.example"));
    Label40.Font = {"Verdana", 11.25f, true};
    Label40.ForeColor = 0x00C00000u;
    Label40.Alignment = TextAlignment::Centre;

    place(s.Label30, BadgeLabel("Label30", 4560, "S.M.A.R.T.", {"Harvest", 14.25f, true},
                                SystemColours::MenuText));
    place(s.Label31, BadgeLabel("Label31", 4920, "SYSTEM", {"Microsoft Sans Serif", 15.75f, false},
                                Rgb(0, 0, 255)));
    place(s.Label32, BadgeLabel("Label32", 5280, "COMPLIANT",
                                {"Franklin Gothic Medium", 14.25f, false}, Rgb(0, 128, 0)));
}

} // namespace

// Tab captions and the menu are set here, outside PlaceControls, so AllControls never meets them.
// The lambda gives each member its full design and returns the member, so the settings after each
// place call land on it.
Form1State::Form1State()
{
    Caption = kProductTitle;
    Width = 7065;
    Height = 6510;
    TabCaptions = {"HDD Specifics", "S.M.A.R.T. Values", "About"};
    mPopupSys = {
        "mPopupSys", "&SysTray", false, {{"mPopRestore", "&Restore"}, {"mPopExit", "&Exit"}}};
    PlaceControls(*this, [](Control& member, Control design) -> Control& {
        member = std::move(design);
        return member;
    });
}

// Each member's address is collected in the order PlaceControls places it. That order is why
// containers come before their contents and why every placed control is listed.
std::vector<Control*> Form1State::AllControls()
{
    std::vector<Control*> all;
    Control scratch;
    // The design runs again, but only to list: each design goes to a scratch control.
    PlaceControls(*this, [&](Control& member, Control design) -> Control& {
        all.push_back(&member);
        // The returned scratch control takes the settings that follow each place call, so listing
        // leaves every member as it was. scratch is overwritten by each new design, and it is not
        // returned.
        scratch = std::move(design);
        return scratch;
    });
    return all;
}

std::vector<const Control*> Form1State::AllControls() const
{
    // The non-const overload assigns only to its local scratch control, never to a member. That
    // makes the const_cast write-free on the members, and the pointers are then turned to const.
    const std::vector<Control*> all = const_cast<Form1State*>(this)->AllControls();
    return {all.begin(), all.end()};
}
