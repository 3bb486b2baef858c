#pragma once
// Private to the Win32 realisation of the component layer.
#include "toolkit/win32/Api.h"

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

namespace tk {

// Owns one handle and frees it with the holder: Free is the system's call
// that releases that kind of handle.
template <class H, auto Free>
class Owned {
public:
    Owned() = default;
    explicit Owned(H handle) : handle_(handle) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(H handle = nullptr)
    {
        if (handle_ != nullptr)
            Free(handle_);
        handle_ = handle;
    }

private:
    H handle_ = nullptr;
};

inline void DeleteGdiObject(HGDIOBJ object)
{
    DeleteObject(object);
}
inline void DestroyIconHandle(HICON icon)
{
    DestroyIcon(icon);
}

// A font, bitmap or brush; an icon loaded from the program's resources.
template <class H>
using GdiObject = Owned<H, DeleteGdiObject>;
using IconHandle = Owned<HICON, DestroyIconHandle>;

// Selects an object into a device context for one scope.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    ~Selected()
    {
        if (old_ != nullptr)
            SelectObject(dc_, old_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A memory device context compatible with the screen.
class MemoryDC {
public:
    MemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MemoryDC()
    {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Texts are single-byte Windows-1251 strings; they become UTF-16 here, once,
// on their way into the window system, whatever the user's ANSI code page.
std::wstring Wide(std::string_view text);
COLORREF ToColorRef(TColor color);

// A picture as 32-bit pixels, rows top to bottom, each 0xAARRGGBB (the byte
// order of a 32-bit DIB). Alpha is 0 or 255.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    bool empty() const { return argb.empty(); }
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// The resource name of a picture: its file name in capitals, "_" for the dot.
std::wstring ResourceName(const char* picture);
// Loads a BMP or JPEG picture embedded in the program; empty on failure. JPEG
// pictures go through the program's own strict decoder.
Pixels LoadPixels(const char* picture);
// An icon embedded in the program, in the given size; null on failure. Each
// is loaded once and kept for the run, so every picture of it shares one
// handle (the main window shows the coin seven times).
HICON SharedIcon(const char* picture, int size);
// A memory device context compatible with the screen, kept for the run, for
// measuring texts and reading the screen's resolution: asking the window
// system for the screen's own each time is a round trip to it under Wine.
HDC MeasuringDC();
// A copy of pixels with every pixel of the bottom-left pixel's colour made
// transparent, as bitmap-button glyphs are drawn.
Pixels WithTransparentKey(const Pixels& pixels);
// A 32-bit bitmap with premultiplied alpha, as menus and AlphaBlend take them.
HBITMAP MakeBitmap(const Pixels& pixels);
// Draws pixels, alpha-blended, into the box (x, y, w, h); stretched when the
// box has another size.
void DrawPixels(HDC dc, const Pixels& pixels, int x, int y, int w, int h);

// The time panels scroll by, in milliseconds: time since boot by default,
// replaceable for tests. Panels take their start time from it when created.
using ScrollClock = std::function<std::int64_t()>;
void SetScrollClock(ScrollClock clock);
std::int64_t ScrollClockNow();

struct FormImpl;
struct MenuItemImpl;

enum class ControlKind : std::uint8_t { Label, Image, Memo, Button, Bevel, RxLabel, Panel };

struct ControlImpl {
    ControlKind kind = ControlKind::Label;
    TForm* owner = nullptr;
    FormImpl* form = nullptr;
    TControlProps props{};
    std::string caption;
    std::function<void()> onClick;
    // Memos, buttons and the scrolling panel are child windows; labels,
    // pictures and bevels have none and are painted by their form.
    HWND hwnd = nullptr;
    int id = 0;   // child-window or tooltip id, unique in the form
    bool hasTool = false;  // a tooltip tool of its own, over its rectangle
    RECT rect{};  // in the form's client pixels, scaled (and grown by auto-size)
    bool visible = true;
    HFONT font = nullptr;  // owned by the form
    COLORREF textColor = 0;
    COLORREF backColor = 0;
    GdiObject<HBRUSH> backBrush;

    // Buttons.
    TModalResult modalResult = mrNone;
    bool isDefault = false;
    Pixels glyph;
    // Pictures.
    bool hasPicture = false;
    bool stretch = false;
    HICON icon = nullptr;  // shared, not owned
    Pixels picture;
    // Memos.
    bool readOnly = true;
    std::string text;
    WNDPROC baseProc = nullptr;  // a memo's own, under the program's
    // Memos, buttons and the scrolling panel: makes the child window, once
    // the form has its window; does nothing for the other kinds.
    void MakeWindow();
    // Bevels.
    TBevelStyle bevelStyle = TBevelStyle::bsLowered;
    // Shadowed labels.
    int shadowSize = 0;
    COLORREF shadowColor = 0;
    TShadowPosition shadowPos = TShadowPosition::spLeftBottom;
    // The scrolling panel.
    std::vector<std::wstring> lines;
    int intervalMs = 100;
    bool cycled = true;
    bool active = false;
    std::int64_t startMs = 0;
    int shownOffset = 0;
    int lineHeight = 0;

    bool Windowed() const { return hwnd != nullptr; }
    bool Contains(POINT p) const { return PtInRect(&rect, p) != FALSE; }
    // The scrolling panel's offset by the clock, and its cycle in steps.
    int Offset() const;
    int CycleLength() const;
    // The panel's window came on screen or left it.
    void PanelShown(bool shown);
    void PanelStep();
    void ArmPanelTimer();
    void StopPanelTimer();
    int timerPeriod = 0;  // the panel's timer's period in ms, 0 when it has none
    ~ControlImpl();
};

// The pictures of an image list, cut from their strip; the menus make their
// bitmaps from them.
struct ImageListImpl {
    int width = 0;
    int height = 0;
    std::vector<Pixels> images;
};

struct MenuItemImpl {
    FormImpl* form = nullptr;
    HMENU bar = nullptr;      // set on a menu's root item
    HMENU submenu = nullptr;  // a group's (or any parent item's) popup menu
    HMENU parentMenu = nullptr;
    UINT id = 0;  // command id of an item that is no group
    std::string caption;
    bool isDefault = false;
    int imageIndex = -1;
    TShortCut shortCut = 0;
    std::function<void()> onClick;
    std::vector<TMenuItem*> children;
    ~MenuItemImpl();
};

struct FormImpl {
    TForm* form = nullptr;
    HWND hwnd = nullptr;
    TFormProps props{};
    std::string caption;
    double scale = 1.0;
    int dpi = 96;
    bool isMain = false;

    HMENU menu = nullptr;  // destroyed with the window, or with the form if it has none
    std::vector<ACCEL> accelerators;
    HACCEL acceleratorTable = nullptr;
    std::vector<MenuItemImpl*> menuItems;
    std::vector<GdiObject<HBITMAP>> menuBitmaps;
    UINT nextCommand = 1000;  // clear of IDOK, IDCANCEL and the controls' ids
    int nextControlId = 100;

    HWND tooltip = nullptr;
    // The hints are made when the pointer first moves over the form (see
    // PreTranslate): a tooltip is a window of its own, and none is needed
    // before.
    bool hintsPending = false;
    std::vector<ControlImpl*> controls;  // in creation order: later ones lie above
    GdiObject<HBRUSH> background;
    HWND lastFocus = nullptr;

    struct CachedFont {
        std::string name;
        int height;
        unsigned style;
        TFontCharset charset;
        GdiObject<HFONT> font;
    };
    std::vector<CachedFont> fonts;

    // The modal run.
    bool inModal = false;
    bool modalDone = false;
    TModalResult modalResult = mrNone;
    std::vector<HWND> disabled;

    int Scaled(int v) const;
    // A font as declared, scaled; owned by the form.
    HFONT FontFor(const TFont& font);
    // Makes the client area the designed size, scaled, whatever the frame and
    // the menu bar take.
    void FitClient();
    // The topmost visible component without a window of its own at p.
    ControlImpl* GraphicAt(POINT p) const;
    ControlImpl* ControlById(int id) const;
    ControlImpl* ControlByWindow(HWND hwnd) const;
    ControlImpl* DefaultButton() const;
    void FocusFirst();
    // Re-enables the windows the modal run disabled and hides the form.
    void EndModal();
    void Paint(HDC dc, const RECT& dirty);
    void UpdateTool(ControlImpl& control);
    // Makes the form's window and its components' windows, if not made yet.
    // A form's window is made when it is first needed (shown, or its handle
    // asked for), not when the form is: a window nobody has seen costs the
    // program's start, and the window system's memory, for nothing.
    void EnsureWindow();
    ~FormImpl();
};

// Every form of the program, in creation order.
std::vector<FormImpl*>& AllForms();
FormImpl* FormOfWindow(HWND hwnd);
// Keyboard handling for one message of any loop: Esc is swallowed, the
// menu's shortcuts and the dialog keys (Tab, Enter, Space) are applied.
// True when the message has been dealt with.
bool PreTranslate(MSG& msg);

// Drawing and hints, shared by the form's window procedure and the components.
void DrawButton(const ControlImpl& control, const DRAWITEMSTRUCT& dis);
void PaintGraphic(HDC dc, const ControlImpl& control);
void CreateHints(FormImpl& form);

HINSTANCE Instance();
// Registers a window class of the program's own once; later calls do nothing.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure);
// The program's text of a shortcut, as a menu shows it ("Ctrl+F1").
std::wstring ShortCutText(TShortCut shortCut);

}  // namespace tk
