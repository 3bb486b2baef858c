#pragma once
// Declared layouts: a window's settings and components as constant data, read
// much like a table, applied once when the window is created. Components and
// handlers are named by member pointer, so a misspelt name fails to compile.
#include <span>
#include <variant>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

template <class F>
using THandler = void (F::*)();

template <class F>
struct LabelSpec {
    TLabel F::*slot;
    const char* caption;
    THandler<F> onClick = nullptr;
    bool autoSize = true;
};

template <class F>
struct ImageSpec {
    TImage F::*slot;
    const char* picture;
    bool stretch = false;
};

template <class F>
struct MemoSpec {
    TMemo F::*slot;
    TLines lines;
    bool readOnly = true;
};

template <class F>
struct BitBtnSpec {
    TBitBtn F::*slot;
    TBitBtnKind kind = TBitBtnKind::bkCustom;
    const char* caption = "";
    const char* glyph = nullptr;
    THandler<F> onClick = nullptr;
};

template <class F>
struct BevelSpec {
    TBevel F::*slot;
    TBevelShape shape = TBevelShape::bsBox;
    TBevelStyle style = TBevelStyle::bsLowered;
};

template <class F>
struct RxLabelSpec {
    TRxLabel F::*slot;
    const char* caption;
    int shadowSize = 1;
    TColor shadowColor = clBtnHighlight;
    TShadowPosition shadowPos = TShadowPosition::spLeftBottom;
};

template <class F>
struct SecretPanelSpec {
    TSecretPanel F::*slot;
    TLines lines;
    int interval = 100;
    bool cycled = true;
    bool active = true;
};

// One component: the settings all kinds share, then its kind's own.
template <class F>
struct ComponentDecl {
    TControlProps props;
    std::variant<LabelSpec<F>, ImageSpec<F>, MemoSpec<F>, BitBtnSpec<F>, BevelSpec<F>, RxLabelSpec<F>,
                 SecretPanelSpec<F>>
        kind;
};

template <class F>
struct ImageListDecl {
    TImageList F::*slot;
    const char* strip;
    const char* mask;
    int width = 16;
    int height = 16;
};

template <class F>
struct MenuItemDecl {
    TMenuItem F::*slot;
    const char* caption;
    bool isDefault = false;
    int imageIndex = -1;
    TShortCut shortCut = 0;
    THandler<F> onClick = nullptr;
    // The submenu, for a group on the menu bar.
    const MenuItemDecl* items = nullptr;
    std::size_t itemCount = 0;
};

template <class F>
struct MenuDecl {
    TMainMenu F::*slot;
    TImageList F::*images;
    std::span<const MenuItemDecl<F>> groups;
};

template <class F>
struct FormLayout {
    TFormProps form;
    std::span<const ComponentDecl<F>> components;
    const ImageListDecl<F>* imageList = nullptr;
    const MenuDecl<F>* menu = nullptr;
};

namespace tk {

template <class F>
std::function<void()> Bind(F& form, THandler<F> handler)
{
    if (handler == nullptr)
        return {};
    return [&form, handler] { (form.*handler)(); };
}

template <class F>
void ApplyMenuItems(F& form, TMenuItem& parent, const MenuItemDecl<F>* items, std::size_t count,
                    const TImageList* images)
{
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemDecl<F>& d = items[i];
        TMenuItem& item = form.*d.slot;
        item.Create(parent, d.caption, d.isDefault, d.imageIndex, d.shortCut, images);
        item.SetOnClick(Bind(form, d.onClick));
        ApplyMenuItems(form, item, d.items, d.itemCount, images);
    }
}

template <class F>
struct ComponentBuilder {
    F& form;
    const TControlProps& p;

    void operator()(const LabelSpec<F>& s) const
    {
        (form.*s.slot).Create(form, p, s.caption, s.autoSize);
        (form.*s.slot).SetOnClick(Bind(form, s.onClick));
    }
    void operator()(const ImageSpec<F>& s) const { (form.*s.slot).Create(form, p, s.picture, s.stretch); }
    void operator()(const MemoSpec<F>& s) const { (form.*s.slot).Create(form, p, s.lines, s.readOnly); }
    void operator()(const BitBtnSpec<F>& s) const
    {
        (form.*s.slot).Create(form, p, s.kind, s.caption, s.glyph);
        (form.*s.slot).SetOnClick(Bind(form, s.onClick));
    }
    void operator()(const BevelSpec<F>& s) const { (form.*s.slot).Create(form, p, s.shape, s.style); }
    void operator()(const RxLabelSpec<F>& s) const
    {
        (form.*s.slot).Create(form, p, s.caption, s.shadowSize, s.shadowColor, s.shadowPos);
    }
    void operator()(const SecretPanelSpec<F>& s) const
    {
        (form.*s.slot).Create(form, p, s.lines, s.interval, s.cycled, s.active);
    }
};

}  // namespace tk

// Builds the window from its declaration: its own settings, the image list,
// the menu, then the components in their declared (creation) order.
template <class F>
void ApplyLayout(F& form, const FormLayout<F>& layout)
{
    form.ApplyProps(layout.form);
    if (layout.imageList != nullptr) {
        const ImageListDecl<F>& il = *layout.imageList;
        (form.*il.slot).Create(il.strip, il.mask, il.width, il.height);
    }
    if (layout.menu != nullptr) {
        const MenuDecl<F>& m = *layout.menu;
        TMainMenu& menu = form.*m.slot;
        menu.Create(form);
        const TImageList* images = m.images != nullptr ? &(form.*m.images) : nullptr;
        tk::ApplyMenuItems(form, menu.Items(), m.groups.data(), m.groups.size(), images);
    }
    for (const ComponentDecl<F>& c : layout.components)
        std::visit(tk::ComponentBuilder<F>{form, c.props}, c.kind);
    form.Loaded();
}
