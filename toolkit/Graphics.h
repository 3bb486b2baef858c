#pragma once
// Colours, fonts, cursors and rectangles as the forms declare them. Nothing here
// depends on the window system; the realisation maps these onto its own types.
#include <cstdint>

// A colour is either fixed (0x00BBGGRR, the classic packed order) or a system
// colour named by its role (high bit set), resolved from the desktop's palette.
struct TColor {
    std::uint32_t value = 0;
    friend constexpr bool operator==(TColor, TColor) = default;
};

enum class TSysColor : std::uint8_t { BtnFace, WindowText, InfoBk, Menu, BtnHighlight, BtnShadow, Window };

constexpr TColor RGBColor(int r, int g, int b)
{
    return {static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16};
}
constexpr TColor SysColor(TSysColor role)
{
    return {0x80000000u | static_cast<std::uint32_t>(role)};
}
constexpr bool IsSysColor(TColor c)
{
    return (c.value & 0x80000000u) != 0;
}
constexpr TSysColor SysColorRole(TColor c)
{
    return static_cast<TSysColor>(c.value & 0xFFu);
}
constexpr int RedOf(TColor c)
{
    return static_cast<int>(c.value & 0xFFu);
}
constexpr int GreenOf(TColor c)
{
    return static_cast<int>((c.value >> 8) & 0xFFu);
}
constexpr int BlueOf(TColor c)
{
    return static_cast<int>((c.value >> 16) & 0xFFu);
}

inline constexpr TColor clBtnFace = SysColor(TSysColor::BtnFace);
inline constexpr TColor clWindowText = SysColor(TSysColor::WindowText);
inline constexpr TColor clInfoBk = SysColor(TSysColor::InfoBk);
inline constexpr TColor clMenu = SysColor(TSysColor::Menu);
inline constexpr TColor clBtnHighlight = SysColor(TSysColor::BtnHighlight);
inline constexpr TColor clBtnShadow = SysColor(TSysColor::BtnShadow);
inline constexpr TColor clWindow = SysColor(TSysColor::Window);

inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clBlue = RGBColor(0, 0, 255);
inline constexpr TColor clRed = RGBColor(255, 0, 0);
inline constexpr TColor clMaroon = RGBColor(128, 0, 0);
inline constexpr TColor clTeal = RGBColor(0, 128, 128);
inline constexpr TColor clFuchsia = RGBColor(255, 0, 255);

// Character sets matter for the texts' code page; the captions themselves are
// single-byte strings in Windows-1251 whichever set a font names.
enum class TFontCharset : std::uint8_t { DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };

enum TFontStyle : unsigned { fsBold = 1u, fsItalic = 2u, fsUnderline = 4u };

// Height is the negative pixel height of the characters without internal
// leading, as the layouts were designed at 96 dpi: -11 is 8 point.
struct TFont {
    const char* name = "MS Sans Serif";
    int height = -11;
    TColor color = clWindowText;
    unsigned style = 0;
    TFontCharset charset = TFontCharset::DEFAULT_CHARSET;
};

enum class TCursor : std::uint8_t { crDefault, crHandPoint };

struct TBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const TBounds&, const TBounds&) = default;
};
