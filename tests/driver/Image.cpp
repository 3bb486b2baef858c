// The driver's pixels, the same whichever window system they were read from.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/driver/Driver.h"

namespace drive {

namespace {
int Distance(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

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
            if (Distance(image.At(x, y), c) <= tolerance)
                ++n;
        }
    return n;
}

bool IsInk(Rgb pixel, Rgb ink, Rgb background)
{
    // Where the pixel lies between the two colours, and how far off that line.
    const int d[3] = {ink.r - background.r, ink.g - background.g, ink.b - background.b};
    const int p[3] = {pixel.r - background.r, pixel.g - background.g, pixel.b - background.b};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length == 0)
        return false;
    const double t = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length;
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off += std::abs(p[i] - t * d[i]);
    return t > 0.5 && off <= 48;
}

Span InkSpan(const Image& image, Rect rect, Rgb ink, Rgb background)
{
    const Rect r = Clip(rect, image.width, image.height);
    Span span;
    for (int x = r.left; x < r.left + r.width; ++x)
        for (int y = r.top; y < r.top + r.height; ++y)
            if (IsInk(image.At(x, y), ink, background)) {
                if (span.first < 0)
                    span.first = x;
                span.last = x;
                break;
            }
    return span;
}

std::string ProgramTextAsUtf8(std::string_view ansi)
{
    std::string out;
    for (const char ch : ansi) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            out += ch;
            continue;
        }
        EXPECT_TRUE(byte >= 0xA0 && byte < 0xC0) << "not an English text's byte: " << int{byte};
        out += static_cast<char>(0xC0 | (byte >> 6));
        out += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return out;
}

}  // namespace drive
