#pragma once
// Reaches the Win32 objects behind components, for tests that drive the real
// windows with real input messages. The program's forms never include this.
//
// A form's client area is its own window's client area (the menu bar is in the
// frame). Memos, bitmap buttons and the scrolling panel are child windows of
// the form; labels, pictures, bevels and shadowed labels have no window of
// their own: the form paints them and takes their mouse input, so a test
// clicks them at their rectangle in the form's client area.
#include "toolkit/win32/Api.h"

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/win32/Component.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/Gdi.h"
#include "toolkit/win32/Loop.h"
#include "toolkit/win32/Menus.h"

namespace tk {

using win32::Dispatch;
using win32::GdiObject;
using win32::MemoryDC;
using win32::PreTranslate;
using win32::RunClocked;
using win32::Selected;
using win32::ToColorRef;
using win32::Wide;

// A window made after the main one gets its components' native sides when
// first needed; a test that reaches them asks for them, so they are made
// first.
inline win32::FormWindow& RealisedPeerOf(const TForm& form)
{
    form.Model().Realise();
    return win32::PeerOf(form.Model());
}
// The form's top-level window, made now if the form has none yet (as the
// form's Handle() does).
inline HWND WindowOf(const TForm& form)
{
    return RealisedPeerOf(form).EnsureWindow();
}
// The window whose client area holds the components: the form's own.
inline HWND ClientOf(const TForm& form)
{
    return WindowOf(form);
}
// The menu bar, or null.
inline HMENU MenuOf(const TForm& form)
{
    return RealisedPeerOf(form).MenuBar();
}
// The tooltip window of the form's hints, or null when it shows none (yet).
inline HWND TooltipOf(const TForm& form)
{
    return RealisedPeerOf(form).Tips().Tooltip();
}
// The form a control belongs to, realised.
inline const TForm& FormOf(const TControl& control)
{
    control.Model().RealiseForm();
    return *control.Model().owner;
}

// The control's own child window, or null for the kinds that have none; its
// form's window is made first if need be.
inline HWND ControlWindowOf(const TControl& control)
{
    WindowOf(FormOf(control));
    return win32::PeerOf(control.Model()).Hwnd();
}
// The font the control's text is drawn in (owned by its form).
inline HFONT FontOf(const TControl& control)
{
    control.Model().RealiseForm();
    return win32::PeerOf(control.Model()).Font();
}
// The window that takes the control's input: its own, or its form's.
inline HWND HostOf(const TControl& control)
{
    HWND own = ControlWindowOf(control);
    return own != nullptr ? own : WindowOf(FormOf(control));
}
// The control's rectangle in its form's client area.
inline RECT RectOf(const TControl& control)
{
    control.Model().RealiseForm();
    return win32::PeerOf(control.Model()).Rect();
}
// The centre of the control in its form's client area, where a click lands.
inline POINT CentreOf(const TControl& control)
{
    const RECT r = RectOf(control);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A group's popup menu, or null for an item that has none.
inline HMENU SubmenuOf(const TMenuItem& item)
{
    const win32::MenuEntry* entry = win32::EntryOf(item.Model());
    return entry != nullptr ? entry->Submenu() : nullptr;
}
// The menu that holds the item (the bar for a group).
inline HMENU ParentMenuOf(const TMenuItem& item)
{
    const win32::MenuEntry* entry = win32::EntryOf(item.Model());
    return entry != nullptr ? entry->ParentMenu() : nullptr;
}
// The WM_COMMAND id of an item (0 for a group or a separator).
inline UINT CommandIdOf(const TMenuItem& item)
{
    const win32::MenuEntry* entry = win32::EntryOf(item.Model());
    return entry != nullptr ? entry->Command() : 0;
}

// What the scrolling panel has painted last, as an offset.
inline int ShownOffsetOf(const TSecretPanel& panel)
{
    panel.Model().RealiseForm();
    return win32::ShownOffset(panel.Model());
}

}  // namespace tk
