/*
 * Picks, for each kind of control in the design, the window class and styles it is created with;
 * the window side adds WS_CHILD to the returned WindowKind when it creates the control. Labels
 * also get their alignment and border from here.
 */
#include "ControlWindows.h"

#include "AnimationWindow.h"

#include <commctrl.h>

// Left alignment, and any value the switch does not name, falls through to SS_LEFT.
DWORD AlignmentStyle(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return SS_RIGHT;
    case TextAlignment::Centre:
        return SS_CENTER;
    case TextAlignment::Left:
        break;
    }
    return SS_LEFT;
}

WindowKind WindowKindOf(const Control& control)
{
    switch (control.Kind) {
    case ControlKind::Label:
        // SS_NOPREFIX shows an ampersand in a caption as typed instead of underlining the next
        // letter.
        return {WC_STATICA, SS_NOPREFIX | AlignmentStyle(control.Alignment) |
                                (control.Bordered ? SS_SUNKEN : 0u)};
    case ControlKind::OptionButton:
        // These are not the auto styles, so a click leaves the check alone; it is set from the
        // control's Value.
        return {WC_BUTTONA, BS_RADIOBUTTON | WS_TABSTOP};
    case ControlKind::CheckBox:
        return {WC_BUTTONA, BS_CHECKBOX | WS_TABSTOP};
    case ControlKind::Shape:
        return {WC_STATICA, SS_OWNERDRAW};
    case ControlKind::TextBox:
        return {WC_EDITA, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE};
    case ControlKind::Image:
        // SS_NOTIFY makes the icon report clicks as STN_CLICKED.
        return {WC_STATICA, SS_ICON | SS_REALSIZECONTROL | SS_NOTIFY};
    case ControlKind::ListBox:
        return {WC_LISTBOXA, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE};
    case ControlKind::Slider:
        return {TRACKBAR_CLASSA, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | WS_TABSTOP};
    case ControlKind::FlashPlayer:
        return {kAnimationClass, 0};
    case ControlKind::Frame:
    case ControlKind::PictureBox:
        // Tab and the arrow keys reach the controls inside.
        return {kContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case ControlKind::TabControl:
    case ControlKind::Timer:
        // Tab controls are built apart and timers get no window, so these fall back to a plain
        // static.
        break;
    }
    return {WC_STATICA, 0};
}
