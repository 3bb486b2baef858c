// Text conversion, colours and pictures for the Win32 back end.
#include "toolkit/win32/Gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/JpegDecoder.h"
#include "toolkit/Model.h"

namespace tk::win32 {

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::wstring Wide(std::string_view text)
{
    if (text.empty())
        return {};
    // Windows-1251 is single-byte: one UTF-16 unit per byte at most.
    std::wstring out(text.size(), L'\0');
    const int n = MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

COLORREF ToColorRef(TColor color)
{
    if (!IsSysColor(color))
        return RGB(RedOf(color), GreenOf(color), BlueOf(color));
    switch (SysColorRole(color)) {
        case TSysColor::BtnFace: return GetSysColor(COLOR_BTNFACE);
        case TSysColor::WindowText: return GetSysColor(COLOR_WINDOWTEXT);
        case TSysColor::InfoBk: return GetSysColor(COLOR_INFOBK);
        case TSysColor::Menu: return GetSysColor(COLOR_MENU);
        case TSysColor::BtnHighlight: return GetSysColor(COLOR_BTNHIGHLIGHT);
        case TSysColor::BtnShadow: return GetSysColor(COLOR_BTNSHADOW);
        case TSysColor::Window: return GetSysColor(COLOR_WINDOW);
    }
    return 0;
}

namespace {

// The resource name of a picture: its file name in capitals, "_" for the dot.
std::wstring ResourceName(const char* picture)
{
    std::wstring name;
    for (const char* p = picture; p != nullptr && *p != '\0'; ++p) {
        const char c = *p;
        if (c >= 'a' && c <= 'z')
            name += static_cast<wchar_t>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            name += static_cast<wchar_t>(c);
        else
            name += L'_';
    }
    return name;
}

struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

Bytes Resource(const char* picture)
{
    const std::wstring name = ResourceName(picture);
    HRSRC found = FindResourceW(Instance(), name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(Instance(), found);
    if (loaded == nullptr)
        return {};
    return {static_cast<const std::uint8_t*>(LockResource(loaded)), SizeofResource(Instance(), found)};
}

bool EndsWith(const char* s, const char* suffix)
{
    const std::size_t n = std::strlen(s);
    const std::size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(s + n - m, suffix) == 0;
}

// The header of a 32-bit DIB whose rows run top to bottom.
BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A BMP file's pixels, converted by the GDI from whatever depth it has.
Pixels FromBmp(Bytes file)
{
    if (file.size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return {};
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, file.data, sizeof fh);
    BITMAPINFOHEADER ih;
    std::memcpy(&ih, file.data + sizeof fh, sizeof ih);
    if (fh.bfType != 0x4D42 || ih.biSize < sizeof ih || ih.biCompression != BI_RGB || ih.biWidth <= 0 ||
        ih.biWidth > 4096 || ih.biHeight == 0 || ih.biHeight > 4096 || ih.biHeight < -4096)
        return {};
    const int width = ih.biWidth;
    const int height = ih.biHeight < 0 ? -ih.biHeight : ih.biHeight;
    const std::size_t stride = ((static_cast<std::size_t>(width) * ih.biBitCount + 31) / 32) * 4;
    if (fh.bfOffBits >= file.size || file.size - fh.bfOffBits < stride * height)
        return {};

    BITMAPINFO target = TopDown32(width, height);
    void* bits = nullptr;
    GdiObject<HBITMAP> dib(CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || bits == nullptr)
        return {};
    const int rows = SetDIBits(MeasuringDC(), dib.get(), 0, static_cast<UINT>(height), file.data + fh.bfOffBits,
                               reinterpret_cast<const BITMAPINFO*>(file.data + sizeof fh), DIB_RGB_COLORS);
    if (rows != height)
        return {};
    GdiFlush();
    Pixels out;
    out.width = width;
    out.height = height;
    out.argb.assign(static_cast<const std::uint32_t*>(bits),
                    static_cast<const std::uint32_t*>(bits) + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& p : out.argb)
        p |= 0xFF000000u;
    return out;
}

Pixels FromJpeg(Bytes file)
{
    DecodedImage decoded;
    if (!DecodeJpeg(file.data, file.size, decoded))
        return {};
    Pixels out;
    out.width = decoded.width;
    out.height = decoded.height;
    out.argb.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const std::uint8_t* rgb = decoded.rgb.data() + i * 3;
        out.argb[i] = 0xFF000000u | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return out;
}

}  // namespace

}  // namespace tk::win32

namespace tk::backend {

Pixels LoadPixels(const char* picture)
{
    using namespace tk::win32;
    if (picture == nullptr || *picture == '\0')
        return {};
    const Bytes file = Resource(picture);
    if (file.data == nullptr)
        return {};
    if (EndsWith(picture, ".jpg"))
        return FromJpeg(file);
    if (EndsWith(picture, ".bmp"))
        return FromBmp(file);
    return {};
}

}  // namespace tk::backend

namespace tk::win32 {

HICON SharedIcon(const char* picture, int size)
{
    if (picture == nullptr || *picture == '\0')
        return nullptr;
    struct Loaded {
        std::string picture;
        int size;
        IconHandle icon;
    };
    static std::vector<Loaded> loaded;
    for (const Loaded& l : loaded)
        if (l.picture == picture && l.size == size)
            return l.icon.get();
    const std::wstring name = ResourceName(picture);
    IconHandle icon(static_cast<HICON>(LoadImageW(Instance(), name.c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    if (!icon)
        return nullptr;
    loaded.push_back({picture, size, std::move(icon)});
    return loaded.back().icon.get();
}

HDC MeasuringDC()
{
    static const MemoryDC dc;
    return dc.get();
}

SIZE TextSize(HFONT font, const std::wstring& text)
{
    SIZE size{};
    HDC dc = MeasuringDC();
    Selected select(dc, font);
    if (text.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        size.cy = tm.tmHeight;
    } else {
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    return size;
}

HBITMAP MakeBitmap(const Pixels& pixels)
{
    if (pixels.empty())
        return nullptr;
    BITMAPINFO info = TopDown32(pixels.width, pixels.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr)
        return bitmap;
    auto* out = static_cast<std::uint32_t*>(bits);
    // Alpha is all or nothing, so premultiplying only clears what is transparent.
    for (std::size_t i = 0; i < pixels.argb.size(); ++i)
        out[i] = (pixels.argb[i] >> 24) != 0 ? pixels.argb[i] : 0;
    return bitmap;
}

void DrawPixels(HDC dc, const Pixels& pixels, int x, int y, int w, int h)
{
    if (pixels.empty() || w <= 0 || h <= 0)
        return;
    const bool opaque = std::all_of(pixels.argb.begin(), pixels.argb.end(), [](std::uint32_t p) { return p >> 24; });
    if (opaque) {
        BITMAPINFO info = TopDown32(pixels.width, pixels.height);
        const int oldMode = SetStretchBltMode(dc, HALFTONE);
        POINT oldOrigin;
        SetBrushOrgEx(dc, 0, 0, &oldOrigin);
        StretchDIBits(dc, x, y, w, h, 0, 0, pixels.width, pixels.height, pixels.argb.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
        SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
        SetStretchBltMode(dc, oldMode);
        return;
    }
    GdiObject<HBITMAP> bitmap(MakeBitmap(pixels));
    MemoryDC memory;
    Selected select(memory.get(), bitmap.get());
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, x, y, w, h, memory.get(), 0, 0, pixels.width, pixels.height, blend);
}

}  // namespace tk::win32
