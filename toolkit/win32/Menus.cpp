#include "toolkit/win32/Menus.h"

#include <string>

#include "toolkit/win32/FormWindow.h"

namespace tk::win32 {

namespace {

// The bar itself: its menu belongs to its form, which puts it on its window.
class MenuBarPeer final : public MenuItemPeer {};

}  // namespace

MenuEntry::MenuEntry(MenuItemModel& item)
{
    FormWindow& form = PeerOf(*item.form);
    MenuItemModel& up = *item.parent;
    std::wstring text = Wide(item.MenuText());
    if (item.IsGroup()) {
        // A group on the menu bar, with its popup.
        parentMenu_ = form.MenuBar();
        submenu_ = CreatePopupMenu();
        AppendMenuW(parentMenu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu_), text.c_str());
        // A hidden window's bar is laid out once, when its form is loaded.
        if (form.Shown())
            DrawMenuBar(form.Hwnd());
        return;
    }
    auto* parent = static_cast<MenuEntry*>(up.peer.get());
    parentMenu_ = parent != nullptr ? parent->EnsureSubmenu(up) : nullptr;
    if (parentMenu_ == nullptr)
        return;
    if (item.IsSeparator()) {
        AppendMenuW(parentMenu_, MF_SEPARATOR, 0, nullptr);
        return;
    }
    id_ = form.NextCommand();
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
    mii.fType = MFT_STRING;
    mii.wID = id_;
    mii.dwTypeData = text.data();
    if (item.images != nullptr) {
        if (const Pixels* image = item.images->Image(item.imageIndex)) {
            picture_.reset(MakeBitmap(*image));
            if (picture_) {
                mii.fMask |= MIIM_BITMAP;
                mii.hbmpItem = picture_.get();
            }
        }
    }
    InsertMenuItemW(parentMenu_, static_cast<UINT>(GetMenuItemCount(parentMenu_)), TRUE, &mii);
    if (item.isDefault)
        SetMenuDefaultItem(parentMenu_, id_, FALSE);
}

HMENU MenuEntry::EnsureSubmenu(const MenuItemModel& item)
{
    if (submenu_ == nullptr && parentMenu_ != nullptr && id_ != 0) {
        submenu_ = CreatePopupMenu();
        const std::wstring text = Wide(item.MenuText());
        ModifyMenuW(parentMenu_, id_, MF_BYCOMMAND | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu_),
                    text.c_str());
        id_ = 0;
    }
    return submenu_;
}

MenuItemModel* CommandItem(MenuItemModel* root, UINT id)
{
    if (root == nullptr || id == 0)
        return nullptr;
    for (TMenuItem* child : root->children) {
        MenuItemModel& m = child->Model();
        if (const MenuEntry* entry = EntryOf(m); entry != nullptr && entry->Command() == id)
            return &m;
        if (MenuItemModel* found = CommandItem(&m, id))
            return found;
    }
    return nullptr;
}

}  // namespace tk::win32

namespace tk::backend {

std::unique_ptr<MenuItemPeer> MakeMenuBar(MenuItemModel& root)
{
    win32::PeerOf(*root.form).SetMenuBar(CreateMenu());
    return std::make_unique<win32::MenuBarPeer>();
}

std::unique_ptr<MenuItemPeer> MakeMenuItem(MenuItemModel& item)
{
    return std::make_unique<win32::MenuEntry>(item);
}

}  // namespace tk::backend
