#pragma once
// The menu bar and its items on Win32: a bar of popup menus, each item with
// its shortcut's text after a tab and its picture as a bitmap.
#include "toolkit/win32/Api.h"

#include "toolkit/Model.h"
#include "toolkit/win32/Gdi.h"

namespace tk::win32 {

class MenuEntry final : public MenuItemPeer {
public:
    explicit MenuEntry(MenuItemModel& item);
    HMENU Submenu() const { return submenu_; }
    HMENU ParentMenu() const { return parentMenu_; }
    // The WM_COMMAND id (0 for a group or a separator).
    UINT Command() const { return id_; }

private:
    // The item gains items of its own: it becomes a popup.
    HMENU EnsureSubmenu(const MenuItemModel& item);

    HMENU submenu_ = nullptr;
    HMENU parentMenu_ = nullptr;
    UINT id_ = 0;
    GdiObject<HBITMAP> picture_;
};

inline const MenuEntry* EntryOf(const MenuItemModel& item)
{
    return static_cast<const MenuEntry*>(item.peer.get());
}

// The item under root with this command id, or null.
MenuItemModel* CommandItem(MenuItemModel* root, UINT id);

}  // namespace tk::win32
