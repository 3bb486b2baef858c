// The driver's pixels, the same whichever window system they were read from.
#include <algorithm>
#include <cstdlib>

#include "tests/driver/Driver.h"

namespace drive {

namespace {
Rect Clip(Rect r, int width, int height)
{
    const int left = std::max(r.left, 0);
    const int top = std::max(r.top, 0);
    const int right = std::min(r.left + r.width, width);
    const int bottom = std::min(r.top + r.height, height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}
}  // namespace

Image Image::Crop(Rect r) const
{
    const Rect c = Clip(r, width, height);
    Image out;
    out.width = c.width;
    out.height = c.height;
    out.pixels.reserve(static_cast<std::size_t>(c.width) * c.height);
    for (int y = c.top; y < c.top + c.height; ++y)
        for (int x = c.left; x < c.left + c.width; ++x)
            out.pixels.push_back(At(x, y));
    return out;
}

int CountNear(const Image& image, Rect rect, Rgb c, int tolerance)
{
    const Rect r = Clip(rect, image.width, image.height);
    int n = 0;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x) {
            const Rgb p = image.At(x, y);
            if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) <= tolerance)
                ++n;
        }
    return n;
}

}  // namespace drive
