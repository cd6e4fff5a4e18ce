/*
 * A Win32 window class shows one frame of an animation scene, drawn with GDI+ and scaled to fit
 * the window. Each window keeps an Animation in its user data, made at WM_NCCREATE and deleted at
 * WM_NCDESTROY. Frames are drawn into bitmaps the first time they are painted, and each stays
 * cached until a resize drops them all. ShowAnimationFrame picks the frame and invalidates the
 * window, and WM_PAINT copies that frame's bitmap to the screen.
 */
#include "AnimationWindow.h"

#include "AnimationScene.h"

// GDI+ needs the COM property types that a lean windows.h leaves out.
#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <array>

namespace {

// GDI+ for the life of the program, started by the first frame that is painted.
void StartGdiPlus()
{
    // A function-local static starts GDI+ on the first call only, and shuts it down when statics
    // are destroyed at program exit.
    static const struct Session {
        ULONG_PTR token = 0;
        Session()
        {
            Gdiplus::GdiplusStartupInput input;
            Gdiplus::GdiplusStartup(&token, &input, nullptr);
        }
        ~Session() { Gdiplus::GdiplusShutdown(token); }
    } session;
}

Gdiplus::PointF ToGdiPlus(ScenePoint point)
{
    return {static_cast<Gdiplus::REAL>(point.X), static_cast<Gdiplus::REAL>(point.Y)};
}

Gdiplus::Color ToGdiPlus(SceneColour colour)
{
    return {colour.Alpha, colour.Red, colour.Green, colour.Blue};
}

Gdiplus::RectF BoxOf(const SceneShape& shape)
{
    // For ellipses and pies, A is the centre and B the half-width and half-height: A (50, 40) with
    // B (10, 5) gives a box from (40, 35), 20 wide and 10 high.
    return {static_cast<Gdiplus::REAL>(shape.A.X - shape.B.X),
            static_cast<Gdiplus::REAL>(shape.A.Y - shape.B.Y),
            static_cast<Gdiplus::REAL>(2 * shape.B.X), static_cast<Gdiplus::REAL>(2 * shape.B.Y)};
}

void RoundedRectPath(Gdiplus::GraphicsPath& path, const SceneShape& shape)
{
    // For rounded rectangles, A and B are instead the top-left and bottom-right corners.
    const auto left = static_cast<Gdiplus::REAL>(shape.A.X);
    const auto top = static_cast<Gdiplus::REAL>(shape.A.Y);
    const auto right = static_cast<Gdiplus::REAL>(shape.B.X);
    const auto bottom = static_cast<Gdiplus::REAL>(shape.B.Y);
    const auto corner = static_cast<Gdiplus::REAL>(2 * shape.CornerRadius);
    // Each arc spans a square twice the corner radius, going clockwise from the top-left; the path
    // joins consecutive arcs with straight edges, and CloseFigure adds the last one.
    path.AddArc(left, top, corner, corner, 180, 90);
    path.AddArc(right - corner, top, corner, corner, 270, 90);
    path.AddArc(right - corner, bottom - corner, corner, corner, 0, 90);
    path.AddArc(left, bottom - corner, corner, corner, 90, 90);
    path.CloseFigure();
}

// The scene turns counter-clockwise from three o'clock; GDI+ turns clockwise, as y runs down.
void ShapePath(Gdiplus::GraphicsPath& path, const SceneShape& shape)
{
    switch (shape.Kind) {
    case SceneShapeKind::RoundedRect:
        RoundedRectPath(path, shape);
        break;
    case SceneShapeKind::Ellipse:
        path.AddEllipse(BoxOf(shape));
        break;
    case SceneShapeKind::Pie:
        // Negating the angles keeps the direction: a scene start of 90 degrees, twelve o'clock,
        // becomes -90 in GDI+, which is also twelve o'clock there.
        path.AddPie(BoxOf(shape), static_cast<Gdiplus::REAL>(-shape.StartDegrees),
                    static_cast<Gdiplus::REAL>(-shape.SweepDegrees));
        break;
    case SceneShapeKind::Line:
        path.AddLine(ToGdiPlus(shape.A), ToGdiPlus(shape.B));
        break;
    }
}

void FillShape(Gdiplus::Graphics& graphics, Gdiplus::GraphicsPath& path, const SceneShape& shape)
{
    const SceneFill& fill = shape.Fill;
    switch (fill.Kind) {
    case SceneFillKind::None:
        break;
    case SceneFillKind::Solid: {
        Gdiplus::SolidBrush brush(ToGdiPlus(fill.From));
        graphics.FillPath(&brush, &path);
        break;
    }
    case SceneFillKind::Linear: {
        Gdiplus::LinearGradientBrush brush(ToGdiPlus(fill.Start), ToGdiPlus(fill.End),
                                           ToGdiPlus(fill.From), ToGdiPlus(fill.To));
        graphics.FillPath(&brush, &path);
        break;
    }
    case SceneFillKind::Radial: {
        // The gradient runs from the centre colour at Start out to a single surround colour along
        // the whole outline.
        Gdiplus::PathGradientBrush brush(&path);
        brush.SetCenterPoint(ToGdiPlus(fill.Start));
        brush.SetCenterColor(ToGdiPlus(fill.From));
        Gdiplus::Color outline = ToGdiPlus(fill.To);
        int colours = 1;
        brush.SetSurroundColors(&outline, &colours);
        graphics.FillPath(&brush, &path);
        break;
    }
    }
}

void PaintShape(Gdiplus::Graphics& graphics, const SceneShape& shape)
{
    Gdiplus::GraphicsPath path;
    ShapePath(path, shape);
    FillShape(graphics, path, shape);
    // A width of zero or less draws no outline, leaving only the fill.
    if (shape.Pen.Width <= 0)
        return;
    Gdiplus::Pen pen(ToGdiPlus(shape.Pen.Colour), static_cast<Gdiplus::REAL>(shape.Pen.Width));
    const Gdiplus::LineCap cap =
        shape.Pen.RoundCap ? Gdiplus::LineCapRound : Gdiplus::LineCapSquare;
    pen.SetLineCap(cap, cap, Gdiplus::DashCapFlat);
    graphics.DrawPath(&pen, &path);
}

// One animation window's frames.
struct Animation {
    int frame = 0;
    SIZE size{};
    // One bitmap per frame, null until that frame is first painted at the current size.
    std::array<HBITMAP, kAnimationFrameCount> frames{};

    ~Animation() { Forget(); }

    void Forget()
    {
        for (HBITMAP& picture : frames) {
            if (picture != nullptr)
                DeleteObject(picture);
            picture = nullptr;
        }
    }

    // The stage keeps its proportions and sits in the middle of the window, on white.
    HBITMAP FramePicture(HDC screen)
    {
        // at() throws on a frame outside the array; ShowAnimationFrame stores only frames within
        // range.
        HBITMAP& picture = frames.at(static_cast<std::size_t>(frame));
        if (picture != nullptr)
            return picture;
        StartGdiPlus();
        picture = CreateCompatibleBitmap(screen, size.cx, size.cy);
        HDC memory = CreateCompatibleDC(screen);
        const HGDIOBJ previous = SelectObject(memory, picture);
        {
            // The Graphics must be gone before the bitmap is selected out of the memory DC, hence
            // the inner block.
            Gdiplus::Graphics graphics(memory);
            graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            // The smaller ratio fits the whole stage: a 150 by 100 stage in a 300 by 100 window
            // gives min(2, 1) = 1, and the translation leaves 75 pixels of white on each side.
            const double scale = std::min(size.cx / static_cast<double>(kAnimationWidth),
                                          size.cy / static_cast<double>(kAnimationHeight));
            graphics.TranslateTransform(
                static_cast<Gdiplus::REAL>((size.cx - kAnimationWidth * scale) / 2),
                static_cast<Gdiplus::REAL>((size.cy - kAnimationHeight * scale) / 2));
            graphics.ScaleTransform(static_cast<Gdiplus::REAL>(scale),
                                    static_cast<Gdiplus::REAL>(scale));
            for (const SceneShape& shape : AnimationScene(frame))
                PaintShape(graphics, shape);
        }
        // Selecting the previous object back frees the bitmap from this DC, so Paint can select it
        // into its own; the cache keeps ownership.
        SelectObject(memory, previous);
        DeleteDC(memory);
        return picture;
    }

    void Paint(HWND window)
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(memory, FramePicture(dc));
        BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        EndPaint(window, &paint);
    }
};

LRESULT CALLBACK AnimationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* animation = reinterpret_cast<Animation*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Animation));
        // break rather than return, so DefWindowProc still answers WM_NCCREATE and the window gets
        // created.
        break;
    case WM_NCDESTROY:
        delete animation;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    case WM_SIZE:
        // Cached frames were drawn at the old size, so all are deleted before the new client size
        // is stored.
        animation->Forget();
        animation->size = {LOWORD(lParam), HIWORD(lParam)};
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the frame covers the whole window
    case WM_PAINT:
        animation->Paint(window);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterAnimationClass(HINSTANCE instance)
{
    WNDCLASSA animation{};
    animation.lpfnWndProc = AnimationProc;
    animation.hInstance = instance;
    animation.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    animation.lpszClassName = kAnimationClass;
    RegisterClassA(&animation);
}

void ShowAnimationFrame(HWND window, int frame)
{
    auto* animation = reinterpret_cast<Animation*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Asking for the frame already shown causes no repaint, and frames out of range are ignored.
    if (animation == nullptr || animation->frame == frame || frame < 0 ||
        frame >= kAnimationFrameCount)
        return;
    animation->frame = frame;
    // FALSE skips erasing the background, as the frame covers the whole window.
    InvalidateRect(window, nullptr, FALSE);
}
