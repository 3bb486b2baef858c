// The menu bar, its items and the image list on the Win32 API.
#include <algorithm>

#include "toolkit/win32/Impl.h"

namespace tk {

MenuItemImpl::~MenuItemImpl()
{
    if (form != nullptr) {
        auto& items = form->menuItems;
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    }
}

namespace {

Pixels Cell(const Pixels& strip, int x0, int y0, int width, int height)
{
    Pixels cell;
    cell.width = width;
    cell.height = height;
    cell.argb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cell.argb[static_cast<std::size_t>(y) * width + x] = strip.at(x0 + x, y0 + y);
    return cell;
}

}  // namespace

}  // namespace tk

TImageList::TImageList() : impl_(std::make_unique<tk::ImageListImpl>()) {}
TImageList::~TImageList() = default;

void TImageList::Create(const char* strip, const char* mask, int width, int height)
{
    const tk::Pixels image = tk::LoadPixels(strip);
    const tk::Pixels maskImage = tk::LoadPixels(mask);
    if (image.empty() || width <= 0 || height <= 0)
        return;
    const bool masked = !maskImage.empty() && maskImage.width == image.width && maskImage.height == image.height;
    impl_->width = width;
    impl_->height = height;
    for (int y = 0; y + height <= image.height; y += height) {
        for (int x = 0; x + width <= image.width; x += width) {
            tk::Pixels cell = tk::Cell(image, x, y, width, height);
            // White in the mask is transparent, black is the picture.
            if (masked) {
                const tk::Pixels cellMask = tk::Cell(maskImage, x, y, width, height);
                for (std::size_t i = 0; i < cell.argb.size(); ++i) {
                    const std::uint32_t m = cellMask.argb[i];
                    const int grey = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
                    if (grey > 127)
                        cell.argb[i] &= 0x00FFFFFFu;
                }
            }
            impl_->images.push_back(std::move(cell));
        }
    }
}

int TImageList::Count() const
{
    return static_cast<int>(impl_->images.size());
}

TMenuItem::TMenuItem() : impl_(std::make_unique<tk::MenuItemImpl>()) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::Create(TMenuItem& parent, const char* caption, bool isDefault, int imageIndex, TShortCut shortCut,
                       const TImageList* images)
{
    tk::MenuItemImpl& me = *impl_;
    tk::MenuItemImpl& up = *parent.impl_;
    me.form = up.form;
    me.caption = caption;
    me.isDefault = isDefault;
    me.imageIndex = imageIndex;
    me.shortCut = shortCut;
    up.children.push_back(this);
    if (me.form == nullptr)
        return;
    tk::FormImpl& form = *me.form;

    std::wstring text = tk::Wide(caption);
    if (up.bar != nullptr) {
        // A group on the menu bar, with its popup.
        me.parentMenu = up.bar;
        me.submenu = CreatePopupMenu();
        AppendMenuW(up.bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(me.submenu), text.c_str());
        // A hidden window's bar is laid out once, when its form is loaded.
        if (form.hwnd != nullptr && IsWindowVisible(form.hwnd))
            DrawMenuBar(form.hwnd);
        return;
    }
    if (up.submenu == nullptr && up.parentMenu != nullptr) {
        // An item that gains items of its own becomes a popup.
        up.submenu = CreatePopupMenu();
        const std::wstring upText = tk::Wide(up.caption);
        ModifyMenuW(up.parentMenu, up.id, MF_BYCOMMAND | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(up.submenu),
                    upText.c_str());
        up.id = 0;
    }
    if (up.submenu == nullptr)
        return;
    me.parentMenu = up.submenu;
    if (me.caption == "-") {
        AppendMenuW(up.submenu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    me.id = form.nextCommand++;
    form.menuItems.push_back(&me);
    // The shortcut's text and its accelerator come from the one declaration.
    if (shortCut != 0) {
        const std::wstring keys = tk::ShortCutText(shortCut);
        if (!keys.empty())
            text += L"\t" + keys;
        BYTE flags = FVIRTKEY;
        if (shortCut & scShift)
            flags |= FSHIFT;
        if (shortCut & scCtrl)
            flags |= FCONTROL;
        if (shortCut & scAlt)
            flags |= FALT;
        form.accelerators.push_back({flags, static_cast<WORD>(shortCut & 0xFF), static_cast<WORD>(me.id)});
    }
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
    mii.fType = MFT_STRING;
    mii.wID = me.id;
    mii.dwTypeData = text.data();
    if (images != nullptr && imageIndex >= 0 && imageIndex < images->Count()) {
        HBITMAP picture = tk::MakeBitmap(images->Impl()->images[static_cast<std::size_t>(imageIndex)]);
        if (picture != nullptr) {
            form.menuBitmaps.emplace_back(picture);
            mii.fMask |= MIIM_BITMAP;
            mii.hbmpItem = picture;
        }
    }
    InsertMenuItemW(up.submenu, GetMenuItemCount(up.submenu), TRUE, &mii);
    if (isDefault)
        SetMenuDefaultItem(up.submenu, me.id, FALSE);
}

void TMenuItem::SetOnClick(std::function<void()> handler)
{
    impl_->onClick = std::move(handler);
}
std::string TMenuItem::Caption() const
{
    return impl_->caption;
}
bool TMenuItem::Default() const
{
    return impl_->isDefault;
}
bool TMenuItem::IsSeparator() const
{
    return impl_->caption == "-";
}
int TMenuItem::ImageIndex() const
{
    return impl_->imageIndex;
}
TShortCut TMenuItem::ShortCut() const
{
    return impl_->shortCut;
}
int TMenuItem::Count() const
{
    return static_cast<int>(impl_->children.size());
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return impl_->children[static_cast<std::size_t>(index)];
}

void TMenuItem::Click()
{
    if (impl_->onClick)
        impl_->onClick();
}

void TMainMenu::Create(TForm& owner)
{
    tk::FormImpl& form = *owner.Impl();
    form.menu = CreateMenu();
    root_.Impl()->form = &form;
    root_.Impl()->bar = form.menu;
    if (form.hwnd != nullptr) {
        SetMenu(form.hwnd, form.menu);
        form.FitClient();
    }
}
