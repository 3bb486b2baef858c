// Feeds arbitrary bytes to the JPEG decoder. Besides the sanitizers' own
// checks, an accepted picture must be within the limits and exactly as large
// as its dimensions say, since the about box copies rgb without further checks.
#include "toolkit/JpegDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DecodedImage image;
    std::string error;
    if (DecodeJpeg(data, size, image, &error)) {
        const bool sane = image.width > 0 && image.width <= kMaxJpegDimension && image.height > 0 &&
                          image.height <= kMaxJpegDimension && (image.components == 1 || image.components == 3) &&
                          image.rgb.size() == static_cast<std::size_t>(image.width) * image.height * 3;
        if (!sane)
            __builtin_trap();
    } else if (error.empty() || !image.rgb.empty()) {
        // A refusal must say why and must not leave a picture behind.
        __builtin_trap();
    }
    return 0;
}
