// Checks the strict JPEG decoder: well-formed baseline pictures decode to the right size and colours, and every
// kind of damaged, unsupported or oversized input is refused with a reason instead of ending the process or
// producing a grey-filled picture. Fixtures are encoded in memory with libjpeg at run time, so each test knows
// exactly what the picture should look like and where each marker sits.
#include "toolkit/JpegDecoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/JpegFixtures.h"

namespace {

using namespace jpeg_fixtures;

// Four flat quadrants with distinct hues, split at x = 16 and y = 32 (multiples of the 16-pixel colour block,
// so subsampled chroma does not smear one hue into another). Distinct hues per quadrant catch swapped channels,
// mirrored rows and wrong strides.
Picture Quadrants(int width = 48, int height = 56)
{
    return {width, height, 3, [](int x, int y) {
                const bool left = x < 16, top = y < 32;
                if (top)
                    return left ? Rgb{220, 30, 30} : Rgb{30, 200, 40};
                return left ? Rgb{40, 50, 210} : Rgb{230, 220, 40};
            }};
}

Picture Solid(int width, int height, Rgb colour)
{
    return {width, height, 3, [colour](int, int) { return colour; }};
}

Picture GrayHalves(int width = 48, int height = 56)
{
    return {width, height, 1, [](int x, int) { return x < 24 ? Rgb{60, 60, 60} : Rgb{190, 190, 190}; }};
}

// A four-component picture; the encoder takes R, G, B as C, M, Y and adds K = 0.
Picture FlatCmyk()
{
    return {16, 16, 4, [](int, int) { return Rgb{10, 20, 30}; }};
}

// Offset of the first marker FF `code`. The encoder stuffs every 0xFF in entropy-coded data with 0x00, so a
// plain search finds only real markers.
std::size_t MarkerOffset(const Bytes& jpeg, std::uint8_t code)
{
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code)
            return i;
    throw std::runtime_error("marker not found in fixture");
}

std::size_t SegmentLength(const Bytes& jpeg, std::size_t marker)
{
    return (static_cast<std::size_t>(jpeg[marker + 2]) << 8) | jpeg[marker + 3];
}

// First byte of entropy-coded data of the first scan.
std::size_t ScanStart(const Bytes& jpeg)
{
    const std::size_t sos = MarkerOffset(jpeg, 0xDA);
    return sos + 2 + SegmentLength(jpeg, sos);
}

void Put16(Bytes& jpeg, std::size_t at, unsigned value)
{
    jpeg[at] = static_cast<std::uint8_t>(value >> 8);
    jpeg[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

Bytes Cut(const Bytes& jpeg, std::size_t length)
{
    return Bytes(jpeg.begin(), jpeg.begin() + length);
}

// Position of the frame header fields after the SOF0 marker.
constexpr std::size_t kSofHeight = 5;
constexpr std::size_t kSofWidth = 7;
constexpr std::size_t kSofFirstQuantTable = 12;
// Position of the first component's table selectors after the SOS marker.
constexpr std::size_t kSosFirstTables = 6;

void ExpectMatchesPicture(const DecodedImage& image, const Picture& picture)
{
    ASSERT_EQ(image.width, picture.width);
    ASSERT_EQ(image.height, picture.height);
    ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(picture.width) * picture.height * 3);
    // Pixels next to a colour edge blur in JPEG; compare only those whose whole neighbourhood has one colour.
    constexpr int kMargin = 3;
    constexpr int kTolerance = 16;
    int compared = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb want = picture.colourAt(x, y);
            bool interior = true;
            for (int dy = -kMargin; dy <= kMargin && interior; ++dy) {
                for (int dx = -kMargin; dx <= kMargin && interior; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height)
                        continue;
                    const Rgb n = picture.colourAt(nx, ny);
                    interior = n.r == want.r && n.g == want.g && n.b == want.b;
                }
            }
            if (!interior)
                continue;
            ++compared;
            const std::uint8_t* got = &image.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            const int wanted[3] = {want.r, want.g, want.b};
            for (int c = 0; c < 3; ++c) {
                if (std::abs(got[c] - wanted[c]) > kTolerance) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << " is " << int(got[c])
                                  << ", expected about " << wanted[c];
                    return;
                }
            }
        }
    }
    EXPECT_GT(compared, 0) << "the picture has no flat area to compare";
}

TEST(JpegDecoder, DecodesWellFormedBaselinePictures)
{
    struct Case {
        const char* name;
        Picture picture;
        EncodeOptions options;
        int components;
    };
    const Case cases[] = {
        {"48x56 colour quadrants", Quadrants(), {}, 3},
        {"48x56 grayscale halves", GrayHalves(), {}, 1},
        {"restart markers every row of blocks", Quadrants(), RestartEvery(1), 3},
        {"one sequential scan per component", Quadrants(), ScanPerComponent(), 3},
        {"single pixel", Solid(1, 1, {10, 120, 240}), {}, 3},
        {"odd size, partial blocks", Quadrants(37, 41), {}, 3},
        {"width at the limit", Solid(kMaxJpegDimension, 8, {200, 100, 50}), {}, 3},
        {"height at the limit", Solid(8, kMaxJpegDimension, {50, 100, 200}), {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = Encode(c.picture, c.options);
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), image, &error)) << error;
        EXPECT_EQ(image.components, c.components);
        ExpectMatchesPicture(image, c.picture);
        if (c.components == 1) {
            for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
                ASSERT_EQ(image.rgb[i], image.rgb[i + 1]) << "gray expanded unevenly at byte " << i;
                ASSERT_EQ(image.rgb[i], image.rgb[i + 2]) << "gray expanded unevenly at byte " << i;
            }
        }
    }
}

// Data after the end-of-image marker is not part of the picture; files padded that way still decode.
TEST(JpegDecoder, IgnoresBytesAfterEndOfImage)
{
    Bytes jpeg = Encode(Quadrants());
    jpeg.insert(jpeg.end(), {0x00, 0x12, 0xFF, 0xD8, 0xFF});
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), image, &error)) << error;
    ExpectMatchesPicture(image, Quadrants());
}

struct Refusal {
    std::string name;
    Bytes bytes;
    std::string reason;  // a fragment the reason must contain, so the case fails for the cause it is meant to
    bool nullData = false;
};

std::vector<Refusal> RefusalCases()
{
    const Bytes good = Encode(Quadrants());
    const std::size_t sof = MarkerOffset(good, 0xC0);
    const std::size_t dqt = MarkerOffset(good, 0xDB);
    const std::size_t dht = MarkerOffset(good, 0xC4);
    const std::size_t sos = MarkerOffset(good, 0xDA);
    const std::size_t scan = ScanStart(good);
    const std::size_t eoi = good.size() - 2;

    auto patched = [&good](const std::function<void(Bytes&)>& patch) {
        Bytes b = good;
        patch(b);
        return b;
    };
    const char* truncated = "Premature end of JPEG file";
    const char* corrupt = "Corrupt JPEG data";
    const char* tooLarge = "exceed the limit";

    return {
        {"empty buffer", Bytes{}, "no data"},
        {"null pointer with a size", Bytes(16, 0xFF), "no data", true},
        {"text, not a JPEG", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'j', 'p', 'e', 'g'}, "Not a JPEG file"},
        {"PNG signature", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, "Not a JPEG file"},
        {"only a start-of-image marker", Cut(good, 2), truncated},
        {"cut inside the quantisation table", Cut(good, dqt + 20), truncated},
        {"cut inside the frame header", Cut(good, sof + 6), truncated},
        {"cut inside the scan header", Cut(good, sos + 5), truncated},
        {"cut at the start of the scan data", Cut(good, scan), truncated},
        {"cut in the middle of the scan data", Cut(good, scan + (eoi - scan) / 2), truncated},
        {"cut just before the end-of-image marker", Cut(good, eoi), truncated},
        {"last byte missing", Cut(good, good.size() - 1), truncated},
        // A run of stuffed 0xFF bytes is a run of 1-bits, and no Huffman code consists of 1-bits only.
        {"run of 1-bits in the scan data", patched([&](Bytes& b) {
             for (std::size_t i = scan + 8; i < scan + 16; i += 2) {
                 b[i] = 0xFF;
                 b[i + 1] = 0x00;
             }
         }),
         corrupt},
        {"marker overwriting the middle of the scan data", patched([&](Bytes& b) {
             b[scan + (eoi - scan) / 2] = 0xFF;
             b[scan + (eoi - scan) / 2 + 1] = 0xD9;
         }),
         corrupt},
        // Only the read through to the end-of-image marker notices these, after the last row is decoded.
        {"stray bytes between the scan data and the end-of-image marker",
         patched([&](Bytes& b) { b.insert(b.begin() + static_cast<std::ptrdiff_t>(eoi), 16, 0x00); }),
         "extraneous bytes before marker 0xd9"},
        {"start-of-image marker flipped to end-of-image", patched([](Bytes& b) { b[1] ^= 0x01; }), "Not a JPEG file"},
        {"quantisation table marker with its top bit flipped", patched([&](Bytes& b) { b[dqt + 1] ^= 0x80; }),
         "Unsupported marker type"},
        {"frame marker overwritten with lossless", patched([&](Bytes& b) { b[sof + 1] = 0xC3; }),
         "Unsupported JPEG process"},
        {"frame marker flipped to extended sequential", patched([&](Bytes& b) { b[sof + 1] ^= 0x01; }),
         "not a baseline JPEG"},
        {"Huffman table segment length too short", patched([&](Bytes& b) { Put16(b, dht + 2, 10); }),
         "Bogus marker length"},
        // The first of the sixteen code counts follows the marker, length and table id.
        {"Huffman table with more codes than symbols", patched([&](Bytes& b) { b[dht + 5] = 0xFF; }),
         "Bogus Huffman table definition"},
        {"component refers to an undefined quantisation table",
         patched([&](Bytes& b) { b[sof + kSofFirstQuantTable] = 3; }), "Quantization table 0x03 was not defined"},
        {"scan refers to undefined Huffman tables", patched([&](Bytes& b) { b[sos + kSosFirstTables] = 0x33; }),
         "Huffman table 0x03 was not defined"},
        {"progressive", Encode(Quadrants(), Progressive()), "progressive JPEG is not supported"},
        {"arithmetic-coded", Encode(Quadrants(), Arithmetic()), "arithmetic-coded JPEG is not supported"},
        {"CMYK", Encode(FlatCmyk()), "unsupported colour format"},
        {"header claims 65500 x 65500", patched([&](Bytes& b) {
             Put16(b, sof + kSofHeight, 65500);
             Put16(b, sof + kSofWidth, 65500);
         }),
         tooLarge},
        {"header claims a width of 65500", patched([&](Bytes& b) { Put16(b, sof + kSofWidth, 65500); }), tooLarge},
        {"header claims a height of 65500", patched([&](Bytes& b) { Put16(b, sof + kSofHeight, 65500); }), tooLarge},
        {"width one over the limit", Encode(Solid(kMaxJpegDimension + 1, 8, {1, 2, 3})), tooLarge},
        {"height one over the limit", Encode(Solid(8, kMaxJpegDimension + 1, {1, 2, 3})), tooLarge},
        {"header claims a width of 0", patched([&](Bytes& b) { Put16(b, sof + kSofWidth, 0); }), "Empty JPEG image"},
        {"header claims a height of 0", patched([&](Bytes& b) { Put16(b, sof + kSofHeight, 0); }), "Empty JPEG image"},
    };
}

TEST(JpegDecoder, RefusesDamagedUnsupportedAndOversizedInput)
{
    for (const Refusal& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        const std::uint8_t* data = c.nullData ? nullptr : c.bytes.data();
        DecodedImage image;
        image.width = 7;
        image.height = 7;
        image.components = 3;
        image.rgb.assign(7 * 7 * 3, 0xAB);
        std::string error;
        EXPECT_FALSE(DecodeJpeg(data, c.bytes.size(), image, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << "reason was: \"" << error << "\"";
        // Whatever `image` held before, a refusal leaves nothing that could be shown.
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(image.components, 0);
        EXPECT_TRUE(image.rgb.empty());
        // The reason is optional for the caller.
        EXPECT_FALSE(DecodeJpeg(data, c.bytes.size(), image, nullptr));
    }
}

// libjpeg's default handlers print warnings and errors to stderr; the decoder hands them back instead.
TEST(JpegDecoder, PrintsNothingWhenRefusing)
{
    const Bytes good = Encode(Quadrants());
    const Bytes cut = Cut(good, good.size() / 2);
    const Bytes notJpeg(64, 0x42);
    DecodedImage image;
    testing::internal::CaptureStderr();
    const bool cutDecoded = DecodeJpeg(cut.data(), cut.size(), image);
    const bool notJpegDecoded = DecodeJpeg(notJpeg.data(), notJpeg.size(), image);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(cutDecoded);
    EXPECT_FALSE(notJpegDecoded);
    EXPECT_EQ(printed, "");
}

// JPEG carries no checksum, so a flipped bit in the entropy-coded data often just decodes to other pixels, and
// no decoder can refuse every such file. What must hold for every flip anywhere in the file: the call returns,
// a refusal comes with a reason and an empty picture, and an accepted picture has the full size. The flips reach
// most of the decoder's ways of failing, so under the sanitizers and valgrind this also checks those for leaks
// and out-of-bounds access.
TEST(JpegDecoder, EverySingleBitFlipEitherRefusedOrFullSize)
{
    const Bytes good = Encode(Quadrants());
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = good;
            damaged[i] ^= static_cast<std::uint8_t>(1u << bit);
            DecodedImage image;
            std::string error;
            if (DecodeJpeg(damaged.data(), damaged.size(), image, &error)) {
                ASSERT_GT(image.width, 0) << "byte " << i << " bit " << bit;
                ASSERT_GT(image.height, 0) << "byte " << i << " bit " << bit;
                ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(image.width) * image.height * 3)
                    << "byte " << i << " bit " << bit;
            } else {
                ASSERT_FALSE(error.empty()) << "byte " << i << " bit " << bit;
                ASSERT_TRUE(image.rgb.empty()) << "byte " << i << " bit " << bit;
            }
        }
    }
}

}  // namespace
