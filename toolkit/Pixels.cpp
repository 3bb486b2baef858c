#include "toolkit/Pixels.h"

namespace tk {

Pixels Cell(const Pixels& pixels, int x0, int y0, int width, int height)
{
    Pixels cell;
    cell.width = width;
    cell.height = height;
    cell.argb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cell.argb[static_cast<std::size_t>(y) * width + x] = pixels.at(x0 + x, y0 + y);
    return cell;
}

std::vector<Pixels> CutStrip(const Pixels& strip, const Pixels& mask, int width, int height)
{
    std::vector<Pixels> images;
    if (strip.empty() || width <= 0 || height <= 0)
        return images;
    const bool masked = !mask.empty() && mask.width == strip.width && mask.height == strip.height;
    for (int y = 0; y + height <= strip.height; y += height) {
        for (int x = 0; x + width <= strip.width; x += width) {
            Pixels cell = Cell(strip, x, y, width, height);
            if (masked) {
                const Pixels cellMask = Cell(mask, x, y, width, height);
                for (std::size_t i = 0; i < cell.argb.size(); ++i) {
                    const std::uint32_t m = cellMask.argb[i];
                    const int grey = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
                    if (grey > 127)
                        cell.argb[i] = 0;
                }
            }
            images.push_back(std::move(cell));
        }
    }
    return images;
}

Pixels WithTransparentKey(const Pixels& pixels)
{
    if (pixels.empty())
        return {};
    Pixels out = pixels;
    const std::uint32_t key = pixels.at(0, pixels.height - 1);
    for (std::uint32_t& p : out.argb)
        if (p == key)
            p = 0;
    return out;
}

}  // namespace tk
