/*
 * Builds the completion window on Win32 controls from Form1's twip layout. The constructor
 * registers the class, creates the font, a hidden owner, the window and its two children, and then
 * shows the window. WindowProc routes OK, Enter, Escape and the close box to Unload, which tells
 * Form1 and destroys the window. The window's WM_DESTROY then ends the message loop.
 */
#include "Form1Window.h"

#include "DialogWindow.h"
#include "Resources.h"

#include <cmath>

namespace uninstaller {

namespace {

constexpr const char* kWindowClass = "QuillaroUnInstaller";
constexpr WORD kCommand1 = 1;

} // namespace

Form1Window::Form1Window(Form1& form, HINSTANCE instance)
    : form_(form), dotsPerInch_(platform::ScreenDotsPerInch()), scale_(dotsPerInch_)
{
    const WNDCLASSA windowClass =
        platform::MainWindowClass(instance, WindowProc, kWindowClass, IDI_PROGRAM);
    RegisterClassA(&windowClass);

    // The toolkit's default font, "MS Sans Serif" 8.25 points.
    font_ =
        CreateFontA(-static_cast<int>(std::lround(8.25 * dotsPerInch_ / 72.0)), 0, 0, 0, FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");

    owner_ =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    // Fixed border, neither minimise nor maximise box. The design's size is the client area's,
    // as the Qt view has it: OK, at the bottom, then shows whole below any caption.
    constexpr DWORD style = WS_CAPTION | WS_SYSMENU;
    RECT outer{0, 0, scale_.ToPixels(Form1::Width), scale_.ToPixels(Form1::Height)};
    // AdjustWindowRect adds the caption and borders around the designed size, so the design's size
    // stays the client area's.
    AdjustWindowRect(&outer, style, FALSE);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const POINT at = platform::CentredOnWorkArea(width, height);
    // The object goes along as creation data, which WindowProc hands through lParam to
    // WindowObject.
    window_ = CreateWindowExA(0, kWindowClass, Form1::Caption.c_str(), style, at.x, at.y, width,
                              height, owner_, nullptr, instance, this);

    // The children come after window_ exists, since CreateChild makes them its children.
    CreateChild("STATIC", SS_CENTER | SS_NOPREFIX, Form1::Label1Rect, form_.Label1Caption().c_str(),
                instance);
    HWND command1 = CreateChild("BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, Form1::Command1Rect,
                                Form1::Command1Caption, instance);
    // The ID lets WindowProc tell the button's WM_COMMAND apart.
    SetWindowLongPtrA(command1, GWLP_ID, kCommand1);
    ShowWindow(window_, SW_SHOW);
    SetFocus(command1);
}

Form1Window::~Form1Window()
{
    // Unload may already have destroyed the window; the owner and the font are released here in
    // every case.
    if (IsWindow(window_))
        DestroyWindow(window_);
    DestroyWindow(owner_);
    DeleteObject(font_);
}

HWND Form1Window::CreateChild(const char* className, DWORD style, const TwipsRect& place,
                              const char* text, HINSTANCE instance)
{
    const PixelRect pixels = scale_.ToPixels(place);
    HWND child =
        CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, pixels.Left, pixels.Top,
                        pixels.Width, pixels.Height, window_, nullptr, instance, nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return child;
}

void Form1Window::Unload()
{
    form_.Command1_Click();
    DestroyWindow(window_);
}

LRESULT CALLBACK Form1Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = platform::WindowObject<Form1Window>(window, message, lParam);
    switch (message) {
    case WM_COMMAND:
        // The OK button, also reached with Enter and Escape.
        if (self != nullptr && (LOWORD(wParam) == kCommand1 || LOWORD(wParam) == IDCANCEL))
            self->Unload();
        return 0;
    case WM_CLOSE:
        if (self != nullptr)
            self->Unload();
        return 0;
    case WM_DESTROY:
        // Posts the quit message that ends the thread's message loop.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace uninstaller
