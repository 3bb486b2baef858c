#pragma once
// Strict decoding of the small baseline JPEG pictures the program carries,
// on top of libjpeg. Nothing here depends on Qt, so the decoder can be tested
// and fuzzed on its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A decoded picture: rows top to bottom, 3 bytes (R, G, B) a pixel, no padding.
struct DecodedImage {
    int width = 0;
    int height = 0;
    int components = 0;  // as stored in the file (3 for a colour picture)
    std::vector<std::uint8_t> rgb;
};

// Limits applied before anything is allocated for the pixels.
inline constexpr int kMaxJpegDimension = 4096;

// Decodes a baseline JPEG held in memory. Returns false, with a short reason in *error when error is non-null,
// for anything that is not a whole, well-formed baseline JPEG within the limits. Never exits, never throws.
//
// Colour pictures (3 components, YCbCr or RGB) and grayscale pictures (1 component) are accepted; a grayscale
// picture is expanded to RGB with equal channels and reports components == 1. Bytes after the end-of-image
// marker are ignored. On failure `out` is left empty, so a half-decoded picture can never be shown.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string* error = nullptr);
