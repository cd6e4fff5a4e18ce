#include "Form1Window.h"

#include "AnimationWindow.h"
#include "ControlWindows.h"
#include "DialogWindow.h"
#include "LineUnderMouse.h"
#include "Resources.h"
#include "SysTray.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

constexpr const char* kOwnerClass = "QuillaroOwner";
constexpr WORD kFirstControlId = 100;
constexpr UINT kFirstMenuId = 1000;

void RegisterWindowClasses(HINSTANCE instance, WNDPROC windowProc, WNDPROC containerProc)
{
    const WNDCLASSA form =
        platform::MainWindowClass(instance, windowProc, kForm1WindowClass, IDI_PROGRAM);
    RegisterClassA(&form);

    WNDCLASSA container = form;
    container.lpfnWndProc = containerProc;
    container.hIcon = nullptr;
    container.hbrBackground = nullptr; // painted in the control's own back colour
    container.lpszClassName = kContainerClass;
    RegisterClassA(&container);

    WNDCLASSA owner{};
    owner.lpfnWndProc = DefWindowProcA;
    owner.hInstance = instance;
    owner.lpszClassName = kOwnerClass;
    RegisterClassA(&owner);

    RegisterAnimationClass(instance);
}

} // namespace

Form1Window::Form1Window(Form1& form, HINSTANCE instance, int dotsPerInch)
    : form_(form), scale_(dotsPerInch), look_(dotsPerInch), engine_(form, *this, scale_)
{
    RegisterWindowClasses(instance, WindowProc, ContainerProc);
    helpIcon_ = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDI_HELP_SYMBOL), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    smallIcon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));

    const Form1State& state = form_.State();
    owner_ = CreateWindowExA(0, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                             nullptr);
    // Fixed border, a minimise box but no maximise box; the design's size is the outer size.
    const int width = scale_.ToPixels(state.Width);
    const int height = scale_.ToPixels(state.Height);
    const POINT at = platform::CentredOnWorkArea(width, height);
    window_ = CreateWindowExA(0, kForm1WindowClass, "", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, at.x,
                              at.y, width, height, owner_, nullptr, instance, this);
    SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

    for (const Control* control : state.AllControls()) {
        if (control->Kind == ControlKind::TabControl)
            BuildTabControl(*control, instance);
        else if (control->Kind != ControlKind::Timer)
            CreateControl(*control, instance);
    }
    engine_.Render();
}

Form1Window::~Form1Window()
{
    if (popupMenu_ != nullptr)
        DestroyMenu(popupMenu_);
    if (IsWindow(window_))
        DestroyWindow(window_);
    DestroyWindow(owner_);
    for (HICON icon : {helpIcon_, smallIcon_})
        if (icon != nullptr)
            DestroyIcon(icon);
}

void Form1Window::Load()
{
    engine_.Forward([](Form1& form) { form.Load(); });
}

void Form1Window::BuildTabControl(const Control& control, HINSTANCE instance)
{
    // The tabs share the control's width, as the tabbed dialog lays out its one row of tabs.
    tabControl_ = CreateWindowExA(WS_EX_CONTROLPARENT, WC_TABCONTROLA, "",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_FIXEDWIDTH, 0, 0, 0,
                                  0, window_, nullptr, instance, nullptr);
    const auto& captions = form_.State().TabCaptions;
    for (std::size_t tab = 0; tab < captions.size(); ++tab) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(captions[tab].c_str());
        SendMessageA(tabControl_, TCM_INSERTITEMA, tab, reinterpret_cast<LPARAM>(&item));
    }
    // Each page spans the whole control, so controls sit where the design puts them; its region
    // leaves the tabs and the control's border uncovered.
    for (HWND& page : tabPages_)
        page = CreateWindowExA(WS_EX_CONTROLPARENT, kContainerClass, "",
                               WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                               tabControl_, nullptr, instance, nullptr);
    containers_[control.Name] = tabControl_;
    tabs_ = &control;
}

HWND Form1Window::ContainerOf(const Control& control) const
{
    if (control.TabPage >= 0)
        return tabPages_.at(static_cast<std::size_t>(control.TabPage));
    if (control.Container.empty())
        return window_;
    return containers_.at(control.Container);
}

void Form1Window::CreateControl(const Control& control, HINSTANCE instance)
{
    const WindowKind kind = WindowKindOf(control);
    const auto id = static_cast<WORD>(kFirstControlId + controls_.size());
    HWND window =
        CreateWindowExA(kind.extendedStyle, kind.className, "", WS_CHILD | kind.style, 0, 0, 0, 0,
                        ContainerOf(control), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                        instance, nullptr);
    HWND caption = nullptr;
    if (control.Kind == ControlKind::Frame) {
        caption = CreateWindowExA(0, WC_BUTTONA, "",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0, 0, 0,
                                  window, nullptr, instance, nullptr);
        containers_[control.Name] = window;
    } else if (control.Kind == ControlKind::PictureBox) {
        containers_[control.Name] = window;
    } else if (control.Kind == ControlKind::Image) {
        SendMessageA(window, STM_SETICON, reinterpret_cast<WPARAM>(helpIcon_), 0);
    } else if (control.Kind == ControlKind::Slider) {
        SendMessageA(window, TBM_SETTICFREQ, 5, 0);
    }
    const std::size_t index = controls_.size();
    controlByWindow_[window] = index;
    controlByName_[control.Name] = index;
    if (caption != nullptr)
        controlByWindow_[caption] = index;
    controls_.push_back({&control, window, caption, nullptr});

    // The option buttons take their arrow keys, the list box and the text box tell where the
    // mouse is.
    const bool hasLines =
        control.Kind == ControlKind::ListBox || control.Kind == ControlKind::TextBox;
    if (control.Kind == ControlKind::OptionButton || hasLines)
        controls_.back().standardProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form1Window::ControlProc)));
    if (hasLines)
        AddLineToolTip(window, instance);
    if (control.Kind == ControlKind::OptionButton)
        AddControlToolTip(window, instance);
}

HWND Form1Window::MakeToolTipWindow(HINSTANCE instance) const
{
    const HWND tip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    // A tip breaks its lines at "\n" only once it has a width to wrap at; this one is wider
    // than any line the form's tips hold.
    constexpr LPARAM kWidestTipPixels = 600;
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, kWidestTipPixels);
    return tip;
}

// A tool over the control whose text is its ToolTip, none while that is empty; the tip
// subclasses the control to see the mouse.
void Form1Window::AddControlToolTip(HWND control, HINSTANCE instance)
{
    if (controlToolTip_ == nullptr)
        controlToolTip_ = MakeToolTipWindow(instance);
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>("");
    SendMessageA(controlToolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// A label lets the mouse through to what lies below it, unless it notifies: one that has a tip
// to show starts taking the mouse then, and keeps its tool.
void Form1Window::LetLabelShowToolTip(HWND label)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(label, GWL_STYLE));
    if ((style & SS_NOTIFY) != 0)
        return;
    SetWindowLongPtrA(label, GWL_STYLE, style | SS_NOTIFY);
    AddControlToolTip(label,
                      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE)));
}

// A tip of its own with a tool over the whole control, whose text is the tooltip of the line
// under the mouse; the control relays its mouse messages to it.
void Form1Window::AddLineToolTip(HWND control, HINSTANCE instance)
{
    const HWND tip = MakeToolTipWindow(instance);
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE; // what every version of the common controls takes
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>("");
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    lineToolTips_[control] = {tip};
}

const Form1Window::ControlWindow* Form1Window::Find(HWND window) const
{
    const auto found = controlByWindow_.find(window);
    return found != controlByWindow_.end() ? &controls_[found->second] : nullptr;
}

void Form1Window::ApplyControl(const ControlChange& change)
{
    const Control& control = change.Now;
    if (control.Kind == ControlKind::TabControl)
        RenderTabControl(control);
    else
        RenderControl(change, controls_[controlByName_.at(control.Name)]);
}

void Form1Window::ApplyWindow(const WindowChange& change)
{
    const Form1Look& look = change.Now;
    if (change.Changed(&Form1Look::Caption))
        SetWindowTextA(window_, look.Caption.c_str());
    if (change.Changed(&Form1Look::PopupMenu))
        RenderMenu(look.PopupMenu);
    // An owned window has no task button unless it asks for one.
    if (change.Changed(&Form1Look::ShowInTaskbar)) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_EXSTYLE));
        SetWindowLongPtrA(window_, GWL_EXSTYLE,
                          look.ShowInTaskbar ? style | WS_EX_APPWINDOW
                                             : style & ~DWORD{WS_EX_APPWINDOW});
    }
    if (!look.Visible)
        ShowWindow(window_, SW_HIDE);
    else if (look.WindowState == FormWindowState::Minimized)
        ShowWindow(window_, SW_MINIMIZE);
    else
        ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
}

void Form1Window::StartTimer(TimerId timer, int milliseconds, bool tickNow)
{
    SetTimer(window_, timer + 1, static_cast<UINT>(milliseconds), nullptr);
    if (tickNow)
        PostMessageA(window_, WM_TIMER, timer + 1, 0);
}

void Form1Window::StopTimer(TimerId timer)
{
    KillTimer(window_, timer + 1);
}

void Form1Window::MoveFocus(const Control& control)
{
    SetFocus(controls_[controlByName_.at(control.Name)].window);
}

void Form1Window::Quit()
{
    DestroyWindow(window_);
}

void Form1Window::RenderMenu(const Menu& menu)
{
    if (popupMenu_ != nullptr)
        DestroyMenu(popupMenu_);
    popupMenu_ = CreatePopupMenu();
    for (std::size_t i = 0; i < menu.Items.size(); ++i) {
        const MenuItem& item = menu.Items[i];
        if (!item.Visible)
            continue;
        const auto state = static_cast<UINT>(item.Enabled ? MF_ENABLED : MF_GRAYED);
        AppendMenuA(popupMenu_, MF_STRING | state, kFirstMenuId + i, item.Caption.c_str());
    }
}

void Form1Window::OpenPopupMenu(const Menu& menu)
{
    if (menu.Name != form_.State().mPopupSys.Name)
        return;
    POINT at{};
    GetCursorPos(&at);
    TrackPopupMenu(popupMenu_, TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
    // Without a message after it, the menu would not close when the user clicks elsewhere.
    PostMessageA(window_, WM_NULL, 0, 0);
}

void Form1Window::RenderTabControl(const Control& control)
{
    const PixelRect area = scale_.ToPixels(control);
    SendMessageA(tabControl_, WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font(control.Font)),
                 FALSE);
    MoveWindow(tabControl_, area.Left, area.Top, area.Width, area.Height, TRUE);
    RECT tab{};
    SendMessageA(tabControl_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    const auto tabs = static_cast<int>(form_.State().TabCaptions.size());
    SendMessageA(tabControl_, TCM_SETITEMSIZE, 0,
                 MAKELPARAM((area.Width - 4) / tabs, tab.bottom - tab.top));
    RECT display{0, 0, area.Width, area.Height};
    SendMessageA(tabControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (std::size_t page = 0; page < tabPages_.size(); ++page) {
        MoveWindow(tabPages_[page], 0, 0, area.Width, area.Height, FALSE);
        SetWindowRgn(tabPages_[page],
                     CreateRectRgn(display.left, display.top, display.right, display.bottom), TRUE);
        if (static_cast<int>(page) != control.Value)
            ShowWindow(tabPages_[page], SW_HIDE);
    }
    if (control.Value >= 0 && static_cast<std::size_t>(control.Value) < tabPages_.size())
        ShowWindow(tabPages_[static_cast<std::size_t>(control.Value)], SW_SHOW);
    SendMessageA(tabControl_, TCM_SETCURSEL, static_cast<WPARAM>(control.Value), 0);
}

void Form1Window::RenderControl(const ControlChange& change, const ControlWindow& entry)
{
    const Control& control = change.Now;
    const auto changed = [&change](auto member) { return change.Changed(member); };
    HWND window = entry.window;

    if (Moved(change)) {
        const PixelRect place = scale_.ToPixels(control);
        MoveWindow(window, place.Left, place.Top, place.Width, place.Height, TRUE);
        if (entry.caption != nullptr)
            MoveWindow(entry.caption, 0, 0, place.Width, place.Height, TRUE);
    }
    if (changed(&Control::Font)) {
        const auto font = reinterpret_cast<WPARAM>(look_.Font(control.Font));
        SendMessageA(entry.caption != nullptr ? entry.caption : window, WM_SETFONT, font, TRUE);
    }
    if (changed(&Control::Alignment) && control.Kind == ControlKind::Label) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
        SetWindowLongPtrA(window, GWL_STYLE,
                          (style & ~DWORD{SS_TYPEMASK}) | AlignmentStyle(control.Alignment));
    }
    if (changed(&Control::Caption) && control.Kind != ControlKind::Shape)
        SetWindowTextA(entry.caption != nullptr ? entry.caption : window, control.Caption.c_str());
    if (changed(&Control::ToolTip) && control.Kind == ControlKind::Label &&
        !control.ToolTip.empty())
        LetLabelShowToolTip(window);
    if (changed(&Control::ToolTip) && controlToolTip_ != nullptr)
        SetToolText(controlToolTip_, window, control.ToolTip);
    if (changed(&Control::Enabled))
        EnableWindow(window, control.Enabled);
    if (changed(&Control::Visible))
        ShowWindow(window, control.Visible ? SW_SHOWNA : SW_HIDE);
    // New lines or tips: the next move of the mouse finds its line again.
    if (changed(&Control::Items) || changed(&Control::Caption) || changed(&Control::ItemToolTips))
        ShowLineToolTip(entry, -1);

    switch (control.Kind) {
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
        SendMessageA(window, BM_SETCHECK, control.Value == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case ControlKind::ListBox:
        if (changed(&Control::Items)) {
            SendMessageA(window, LB_RESETCONTENT, 0, 0);
            for (const std::string& item : control.Items)
                SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(control.ListIndex), 0);
        break;
    case ControlKind::Slider:
        SendMessageA(window, TBM_SETRANGE, TRUE, MAKELPARAM(control.Min, control.Max));
        SendMessageA(window, TBM_SETPOS, TRUE, control.Value);
        break;
    case ControlKind::FlashPlayer:
        ShowAnimationFrame(window, control.Value);
        break;
    default:
        break;
    }
    // Colours and the shapes' fill are painted on demand, from the form's state.
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT Form1Window::ControlColours(HWND control, HDC dc)
{
    const ControlWindow* entry = Find(control);
    if (entry == nullptr)
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    const Control& look = *entry->control;
    SetTextColor(dc, ToColorRef(look.ForeColor));
    SetBkColor(dc, ToColorRef(look.BackColor));
    return reinterpret_cast<LRESULT>(look_.Brush(look.BackColor));
}

// A shape: its fill inside a black border of its border width.
void Form1Window::DrawShape(const DRAWITEMSTRUCT& item)
{
    const ControlWindow* entry = Find(item.hwndItem);
    if (entry == nullptr)
        return;
    const Control& shape = *entry->control;
    RECT inside = item.rcItem;
    FillRect(item.hDC, &inside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&inside, -shape.BorderWidth, -shape.BorderWidth);
    FillRect(item.hDC, &inside, look_.Brush(shape.FillColor));
}

// The tip of a line of a list or text box: where a volume lives, a drive's temperature. None
// for -1, for a line without a tip and past the last line.
void Form1Window::ShowLineToolTip(const ControlWindow& entry, int line)
{
    const auto found = lineToolTips_.find(entry.window);
    if (found == lineToolTips_.end() || found->second.line == line)
        return;
    LineToolTip& tip = found->second;
    tip.line = line;
    const std::vector<std::string>& tips = entry.control->ItemToolTips;
    std::string text;
    if (line >= 0 && static_cast<std::size_t>(line) < tips.size())
        text = tips[static_cast<std::size_t>(line)];
    // Hidden first: the tip shows the new line's text once the mouse has rested on it.
    SendMessageA(tip.tip, TTM_POP, 0, 0);
    SetToolText(tip.tip, entry.window, text);
}

// The form's texts are UTF-8 ("50 °C"): the tip takes them as UTF-16, whatever the ANSI code
// page.
void Form1Window::SetToolText(HWND toolTip, HWND control, std::string text) const
{
    std::wstring wide(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form1Window::HandleCommand(HWND from, WORD code, WORD id)
{
    if (from == nullptr && id >= kFirstMenuId) {
        const auto& items = form_.State().mPopupSys.Items;
        const std::size_t item = id - kFirstMenuId;
        if (item < items.size())
            engine_.Report(MenuChosen(items[item]));
        return;
    }
    const ControlWindow* entry = Find(from);
    if (entry == nullptr)
        return;
    const Control& control = *entry->control;
    // A list box tells of a new line; a button of a click, and so does a picture (its
    // STN_CLICKED is the same code).
    if (control.Kind == ControlKind::ListBox) {
        if (code == LBN_SELCHANGE)
            engine_.Report(
                ValueChanged(control, static_cast<int>(SendMessageA(from, LB_GETCURSEL, 0, 0))));
    } else if (code == BN_CLICKED) {
        engine_.Report(Clicked(control));
    }
}

LRESULT CALLBACK Form1Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = platform::WindowObject<Form1Window>(window, message, lParam);
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    // The messages of its creation come before CreateWindowExA returns the handle.
    if (message == WM_NCCREATE)
        self->window_ = window;
    return self->HandleMessage(message, wParam, lParam);
}

// Containers hand what their controls report to the main window, and paint their back colour.
LRESULT CALLBACK Form1Window::ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Form1Window*>(
        GetWindowLongPtrA(GetAncestor(window, GA_ROOT), GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_HSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return self->HandleMessage(message, wParam, lParam);
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(window, &area);
        const ControlWindow* entry = self->Find(window);
        const HBRUSH brush = entry != nullptr ? self->look_.Brush(entry->control->BackColor)
                                              : GetSysColorBrush(COLOR_BTNFACE);
        FillRect(reinterpret_cast<HDC>(wParam), &area, brush);
        return TRUE;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The option buttons and the list box: what the view does first, then the control's own
// procedure.
LRESULT CALLBACK Form1Window::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Form1Window*>(
        GetWindowLongPtrA(GetAncestor(window, GA_ROOT), GWLP_USERDATA));
    const ControlWindow* entry = self != nullptr ? self->Find(window) : nullptr;
    if (entry == nullptr || entry->standardProc == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return self->HandleControlMessage(*entry, message, wParam, lParam);
}

LRESULT Form1Window::HandleControlMessage(const ControlWindow& entry, UINT message, WPARAM wParam,
                                          LPARAM lParam)
{
    const Control& control = *entry.control;
    const auto standard = [&] {
        return CallWindowProcA(entry.standardProc, entry.window, message, wParam, lParam);
    };
    if (control.Kind == ControlKind::OptionButton) {
        // The arrow keys step round the group as the form decides, not as the dialog manager
        // would; with Ctrl or Shift they are left to it.
        if (message == WM_GETDLGCODE)
            return standard() | DLGC_WANTARROWS;
        const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0;
        if (message == WM_KEYDOWN && plain &&
            (wParam == VK_UP || wParam == VK_LEFT || wParam == VK_DOWN || wParam == VK_RIGHT)) {
            engine_.Report(KeyStepped(control, wParam == VK_DOWN || wParam == VK_RIGHT));
            return 0;
        }
    } else if (const auto tip = lineToolTips_.find(entry.window); tip != lineToolTips_.end()) {
        if (message == WM_MOUSEMOVE) {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ShowLineToolTip(entry, LineUnderMouse(entry.window, control.Kind, at));
        }
        // Scrolled under a resting mouse, the line there is another: its tip waits for a move.
        if (message == WM_MOUSEWHEEL || message == WM_VSCROLL)
            ShowLineToolTip(entry, -1);
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
            message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) {
            MSG relayed{entry.window, message, wParam, lParam, 0, {}};
            SendMessageA(tip->second.tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    return standard();
}

LRESULT Form1Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        HandleCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam), LOWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice->hwndFrom == tabControl_ && notice->code == TCN_SELCHANGE)
            engine_.Report(ValueChanged(
                *tabs_, static_cast<int>(SendMessageA(tabControl_, TCM_GETCURSEL, 0, 0))));
        return 0;
    }
    case WM_DRAWITEM:
        DrawShape(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_HSCROLL:
        if (const ControlWindow* slider = Find(reinterpret_cast<HWND>(lParam));
            slider != nullptr && LOWORD(wParam) != TB_ENDTRACK)
            engine_.Report(ValueChanged(*slider->control, static_cast<int>(SendMessageA(
                                                              slider->window, TBM_GETPOS, 0, 0))));
        return 0;
    case kTrayIconMessage:
        engine_.Forward([lParam](Form1& form) { form.NotifyIconCallback(lParam); });
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED) {
            const FormWindowState state =
                wParam == SIZE_MINIMIZED ? FormWindowState::Minimized : FormWindowState::Normal;
            engine_.Forward([state](Form1& form) { form.ChangeWindowState(state); });
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return ControlColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_TIMER:
        engine_.Tick(wParam - 1);
        return 0;
    case WM_CLOSE:
        // The close box unloads the form; the window goes only once the form has gone.
        engine_.Forward([](Form1& form) { form.Unload(); });
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window_, message, wParam, lParam);
    }
}
