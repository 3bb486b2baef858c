#pragma once
// Handles, texts, colours and pictures as the Win32 back end uses them.
// Private to toolkit/win32.
#include "toolkit/win32/Api.h"

#include <string>
#include <string_view>
#include <utility>

#include "toolkit/Graphics.h"
#include "toolkit/Pixels.h"

namespace tk::win32 {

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

// A font, bitmap, brush or region; an icon loaded from the program's
// resources.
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

HINSTANCE Instance();
// A library of the system's that the program loads only when first needed,
// from the system's folder by its full path: never from the program's folder
// or the current one. Null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Texts are single-byte Windows-1251 strings; they become UTF-16 here, once,
// on their way into the window system, whatever the user's ANSI code page.
std::wstring Wide(std::string_view text);
COLORREF ToColorRef(TColor color);

// A memory device context compatible with the screen, kept for the run, for
// measuring texts and reading the screen's resolution: asking the window
// system for the screen's own each time is a round trip to it under Wine.
HDC MeasuringDC();
// The text's extent in the font; an empty text is one line high.
SIZE TextSize(HFONT font, const std::wstring& text);

// An icon embedded in the program, in the given size; null on failure. Each
// is loaded once and kept for the run, so every picture of it shares one
// handle (the main window shows the coin seven times).
HICON SharedIcon(const char* picture, int size);
// A 32-bit bitmap with premultiplied alpha, as menus and AlphaBlend take them.
HBITMAP MakeBitmap(const Pixels& pixels);
// Draws pixels, alpha-blended, into the box (x, y, w, h); stretched when the
// box has another size.
void DrawPixels(HDC dc, const Pixels& pixels, int x, int y, int w, int h);

}  // namespace tk::win32
