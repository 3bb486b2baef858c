#pragma once
// Pictures as plain pixels, and the rules that cut and key them, the same on
// every window system.
#include <cstdint>
#include <vector>

namespace tk {

// 32-bit pixels, rows top to bottom, each 0xAARRGGBB. Alpha is 0 or 255.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    bool empty() const { return argb.empty(); }
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    friend bool operator==(const Pixels&, const Pixels&) = default;
};

// The part of pixels at (x, y) of width by height, which must lie inside.
Pixels Cell(const Pixels& pixels, int x, int y, int width, int height);

// Cuts images of width by height from a strip, row by row, left to right.
// Where mask has the strip's size, its light pixels (white) are transparent
// and its dark ones (black) the picture; without one everything is opaque.
std::vector<Pixels> CutStrip(const Pixels& strip, const Pixels& mask, int width, int height);

// A bitmap-button glyph: every pixel of the bottom-left pixel's colour is
// transparent.
Pixels WithTransparentKey(const Pixels& pixels);

}  // namespace tk
