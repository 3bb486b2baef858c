#pragma once
// The components a form is made of. Each is a thin handle: the window-system
// object behind it is created by Create() from the form's declared layout and
// lives as long as the handle.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/Graphics.h"
#include "toolkit/Lines.h"

class TForm;
namespace tk {
struct ControlModel;
struct MenuItemModel;
struct ImageListModel;
}  // namespace tk

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// Settings every visible component has, taken from its declaration.
struct TControlProps {
    const char* name = "";
    TBounds bounds{};
    bool visible = true;
    std::optional<TFont> font{};    // empty: the form's font
    std::optional<TColor> color{};  // empty: the form's colour
    const char* hint = "";
    std::optional<bool> showHint{};  // empty: as the form says
    TCursor cursor = TCursor::crDefault;
    int tabOrder = -1;  // -1: takes no keyboard focus
    bool alignClient = false;
    // The component's text is part of what its window is for, as a screen
    // reader announces it when the window opens.
    bool describesForm = false;
};

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    std::string Name() const;
    TBounds BoundsRect() const;
    int Left() const { return BoundsRect().left; }
    int Top() const { return BoundsRect().top; }
    int Width() const { return BoundsRect().width; }
    int Height() const { return BoundsRect().height; }
    // The component's own visibility flag, whether or not its window is shown.
    bool Visible() const;
    void SetVisible(bool visible);
    std::string Hint() const;

    // Runs the bound click handler, as a mouse click on the component does.
    void Click();
    void SetOnClick(std::function<void()> handler);

    // The component's state, which its window-system side shows.
    tk::ControlModel& Model() const { return *model_; }

protected:
    TControl();
    std::unique_ptr<tk::ControlModel> model_;
};

// With auto-size, a label keeps its designed box where its text fits and grows
// to the right and down where the installed font draws it wider, so a caption
// is never cut off.
class TLabel : public TControl {
public:
    void Create(TForm& owner, const TControlProps& props, std::string_view caption, bool autoSize = true);
    std::string Caption() const;
    void SetCaption(std::string_view caption);
};

// A picture, named by its resource; an icon is drawn unscaled at the top left,
// a stretched picture fills the box.
class TImage : public TControl {
public:
    void Create(TForm& owner, const TControlProps& props, const char* picture, bool stretch);
    // False when the picture could not be loaded; the box then stays empty.
    bool HasPicture() const;
};

class TMemo : public TControl {
public:
    void Create(TForm& owner, const TControlProps& props, TLines lines, bool readOnly);
    std::string Text() const;
    bool ReadOnly() const;
};

enum class TBitBtnKind : std::uint8_t { bkCustom, bkOK };

class TBitBtn : public TControl {
public:
    // For bkOK the caption, glyph and modal result are the standard ones and
    // the button is the form's default.
    void Create(TForm& owner, const TControlProps& props, TBitBtnKind kind, const char* caption, const char* glyph);
    std::string Caption() const;
    TModalResult ModalResult() const;
    bool Default() const;
};

enum class TBevelShape : std::uint8_t { bsBox };
enum class TBevelStyle : std::uint8_t { bsLowered, bsRaised };

class TBevel : public TControl {
public:
    void Create(TForm& owner, const TControlProps& props, TBevelShape shape, TBevelStyle style);
};

enum class TShadowPosition : std::uint8_t { spLeftTop, spLeftBottom, spRightBottom, spRightTop };

// A label with a drop shadow; it auto-sizes as a label does.
class TRxLabel : public TControl {
public:
    void Create(TForm& owner, const TControlProps& props, std::string_view caption, int shadowSize, TColor shadowColor,
                TShadowPosition shadowPos);
    std::string Caption() const;
};

// A panel whose lines scroll upward like film credits, one pixel a step.
class TSecretPanel : public TControl {
public:
    void Create(TForm& owner, const TControlProps& props, TLines lines, int intervalMs, bool cycled, bool active);
    bool Active() const;
    // How far the text has moved up, in pixels, right now.
    int Offset() const;
    // Steps in one full cycle: the panel's height plus the text's.
    int CycleLength() const;
};

// A keyboard shortcut: a virtual-key code plus modifier flags.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
// The virtual-key codes are the Windows ones (where the system's headers
// come first, their definition serves).
#ifndef VK_F1
inline constexpr TShortCut VK_F1 = 0x70;
#endif

class TImageList {
public:
    TImageList();
    ~TImageList();
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;
    // Cuts images of width x height from a strip, row by row, with a
    // monochrome mask of the same size (white is transparent).
    void Create(const char* strip, const char* mask, int width, int height);
    int Count() const;
    tk::ImageListModel& Model() const { return *model_; }

private:
    std::unique_ptr<tk::ImageListModel> model_;
};

class TMenuItem {
public:
    TMenuItem();
    ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Adds this item at the end of parent's submenu. A caption of "-" makes a
    // separator; "&" marks the access key.
    void Create(TMenuItem& parent, const char* caption, bool isDefault, int imageIndex, TShortCut shortCut,
                const TImageList* images);
    void SetOnClick(std::function<void()> handler);

    std::string Caption() const;
    bool Default() const;
    bool IsSeparator() const;
    int ImageIndex() const;
    TShortCut ShortCut() const;
    int Count() const;
    TMenuItem* Items(int index) const;
    void Click();

    tk::MenuItemModel& Model() const { return *model_; }

private:
    std::unique_ptr<tk::MenuItemModel> model_;
};

// The form's menu bar; its items are the groups along the bar.
class TMainMenu {
public:
    TMainMenu() = default;
    // Puts the menu bar on the form, above its client area.
    void Create(TForm& owner);
    TMenuItem& Items() { return root_; }
    const TMenuItem& Items() const { return root_; }

private:
    TMenuItem root_;
};
