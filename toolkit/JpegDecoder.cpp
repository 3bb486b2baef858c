#include "toolkit/JpegDecoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

// jpeglib.h relies on size_t and FILE being declared before it is included.
#include <jpeglib.h>

// How this file copes with libjpeg's error handling
// -------------------------------------------------
// libjpeg reports a fatal error by calling error_exit, which by default prints
// and calls exit(). We replace it with a longjmp back to the function that
// started the libjpeg call. A longjmp skips destructors of every frame it
// crosses, so the functions that call setjmp (BeginDecode and ReadPixels) are
// kept C-like: they hold no object with a non-trivial destructor, and the only
// frames between them and the longjmp are libjpeg's own C frames plus our
// callbacks, which own nothing either. Everything that needs a destructor (the
// pixel vector, the reason string, the guard that destroys the decompressor)
// lives in DecodeJpeg, which never calls setjmp and so is never jumped over.
//
// The decode is therefore split in two jump regions. The first reads and checks
// the header and starts the decompressor; only when it has returned normally,
// and the dimensions are known to be within the limits, does DecodeJpeg size
// the pixel vector. The second region then fills that vector through a plain
// pointer. If it jumps out half way, the vector is simply destroyed by
// DecodeJpeg as usual. libjpeg's own memory is all kept in its pools, which
// jpeg_destroy_decompress releases on every path.

namespace {

// The reasons produced by this file's own checks; libjpeg's reasons come from
// its message table through format_message.
constexpr const char* kReasonNoData = "no data";
constexpr const char* kReasonTooLarge = "input too large";
constexpr const char* kReasonNotHeader = "no image in JPEG data";
constexpr const char* kReasonProgressive = "progressive JPEG is not supported";
constexpr const char* kReasonArithmetic = "arithmetic-coded JPEG is not supported";
constexpr const char* kReasonNotBaseline = "not a baseline JPEG";
constexpr const char* kReasonEmpty = "image has no pixels";
constexpr const char* kReasonDimensions = "image dimensions exceed the limit";
constexpr const char* kReasonColour = "unsupported colour format";
constexpr const char* kReasonOutput = "unexpected output layout";
constexpr const char* kReasonMemory = "out of memory";
constexpr const char* kReasonStalled = "decoder stopped early";

constexpr int kRgbBytes = 3;
constexpr std::size_t kMaxPixelBytes = static_cast<std::size_t>(kMaxJpegDimension) * kMaxJpegDimension * kRgbBytes;
static_assert(kMaxJpegDimension > 0 && kMaxJpegDimension <= JPEG_MAX_DIMENSION,
              "the program's limit must lie within what libjpeg can represent");

// libjpeg hands callbacks a pointer to `pub`; the rest of this struct is found
// by casting back, which is why `pub` must come first in a standard-layout type.
struct StrictErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char reason[JMSG_LENGTH_MAX];
};
static_assert(std::is_standard_layout_v<StrictErrorManager>);
static_assert(offsetof(StrictErrorManager, pub) == 0);

// Everything libjpeg touches, in one trivially destructible block. It is
// zero-initialised before use, which makes jpeg_destroy_decompress harmless
// even when jpeg_create_decompress never ran or failed part way.
struct Session {
    jpeg_decompress_struct cinfo;
    StrictErrorManager err;
};
static_assert(std::is_trivially_destructible_v<Session>);

StrictErrorManager& ErrorsOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<StrictErrorManager*>(cinfo->err);
}

void SetReason(Session* s, const char* reason)
{
    std::snprintf(s->err.reason, sizeof s->err.reason, "%s", reason);
}

// Replaces libjpeg's error_exit: keep the library's own wording of the problem
// and return to the jump region instead of ending the process.
[[noreturn]] void FailAndJump(j_common_ptr cinfo)
{
    StrictErrorManager& err = ErrorsOf(cinfo);
    (*cinfo->err->format_message)(cinfo, err.reason);
    std::longjmp(err.jump, 1);
}

// libjpeg reports truncated input ("Premature end of JPEG file") and several
// kinds of corrupt entropy-coded data only as warnings and then carries on,
// filling the picture with grey. A picture damaged like that is not one we
// want to show, so any warning (level -1) ends the decode as an error would.
// Trace messages (level 0 and up) are of no interest and are dropped.
void OnMessage(j_common_ptr cinfo, int msgLevel)
{
    if (msgLevel < 0)
        FailAndJump(cinfo);
}

// Nothing is ever printed: the reason goes back to the caller instead.
void DiscardOutput(j_common_ptr) {}

// libjpeg does not say which frame header it met, and a sequential file with
// an extended (SOF1) header decodes just like a baseline one. To hold the
// input to baseline, walk the marker segments up to the first frame header
// and return its marker code, or -1 when none is found before the scan. This
// runs only after libjpeg has accepted the header, so the segments are known
// to be well formed; the walk is still fully bounds-checked.
int FirstFrameMarker(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return -1;
    std::size_t pos = 2;
    for (;;) {
        if (pos >= size || data[pos] != 0xFF)
            return -1;
        // Any number of 0xFF fill bytes may precede a marker code.
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return -1;
        const int marker = data[pos++];
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 /* DHT */
                             && marker != 0xC8 /* JPG */ && marker != 0xCC /* DAC */;
        if (isFrame)
            return marker;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // TEM and RSTn stand alone, without a length
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return -1;  // reached a scan or the end without a frame header
        if (size - pos < 2)
            return -1;
        const std::size_t length = (static_cast<std::size_t>(data[pos]) << 8) | data[pos + 1];
        if (length < 2 || length > size - pos)
            return -1;
        pos += length;
    }
}

// First jump region: set up the decompressor, read and check the header, and
// start decompression. On success the output dimensions are final and within
// the limits, and nothing has yet been allocated for the pixels.
bool BeginDecode(Session* s, const std::uint8_t* data, std::size_t size)
{
    s->cinfo.err = jpeg_std_error(&s->err.pub);
    s->err.pub.error_exit = FailAndJump;
    s->err.pub.emit_message = OnMessage;
    s->err.pub.output_message = DiscardOutput;
    if (setjmp(s->err.jump) != 0)
        return false;

    jpeg_create_decompress(&s->cinfo);
    jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) {
        SetReason(s, kReasonNotHeader);
        return false;
    }

    jpeg_decompress_struct& ci = s->cinfo;
    if (ci.progressive_mode) {
        SetReason(s, kReasonProgressive);
        return false;
    }
    if (ci.arith_code) {
        SetReason(s, kReasonArithmetic);
        return false;
    }
    if (ci.data_precision != 8 || FirstFrameMarker(data, size) != 0xC0) {
        SetReason(s, kReasonNotBaseline);
        return false;
    }
    if (ci.image_width == 0 || ci.image_height == 0) {
        SetReason(s, kReasonEmpty);
        return false;
    }
    if (ci.image_width > static_cast<JDIMENSION>(kMaxJpegDimension) ||
        ci.image_height > static_cast<JDIMENSION>(kMaxJpegDimension) ||
        static_cast<std::size_t>(ci.image_width) * ci.image_height * kRgbBytes > kMaxPixelBytes) {
        SetReason(s, kReasonDimensions);
        return false;
    }
    const bool colour = ci.num_components == 3 && (ci.jpeg_color_space == JCS_YCbCr || ci.jpeg_color_space == JCS_RGB);
    const bool gray = ci.num_components == 1 && ci.jpeg_color_space == JCS_GRAYSCALE;
    if (!colour && !gray) {
        SetReason(s, kReasonColour);
        return false;
    }
    ci.out_color_space = JCS_RGB;

    jpeg_start_decompress(&s->cinfo);
    // No scaling or quantising was asked for, so the output must match the
    // header; checked because DecodeJpeg sizes the pixel buffer from it.
    if (ci.output_width != ci.image_width || ci.output_height != ci.image_height || ci.output_components != kRgbBytes) {
        SetReason(s, kReasonOutput);
        return false;
    }
    return true;
}

// Second jump region: decode every row into `pixels`, which DecodeJpeg has
// sized to output_height rows of `rowBytes`, then read through to the end of
// the image so that a file cut short after the last row is still refused.
bool ReadPixels(Session* s, std::uint8_t* pixels, std::size_t rowBytes)
{
    if (setjmp(s->err.jump) != 0)
        return false;

    jpeg_decompress_struct& ci = s->cinfo;
    while (ci.output_scanline < ci.output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(ci.output_scanline) * rowBytes;
        // The memory source never suspends, so every call yields a row; a
        // call that yields none would otherwise loop for ever.
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) {
            SetReason(s, kReasonStalled);
            return false;
        }
    }
    if (!jpeg_finish_decompress(&s->cinfo)) {
        SetReason(s, kReasonStalled);
        return false;
    }
    return true;
}

bool Fail(std::string* error, const char* reason)
{
    if (error != nullptr) {
        try {
            *error = reason;
        } catch (...) {
            // Out of memory for the reason itself: the false result still
            // tells the caller that decoding failed.
        }
    }
    return false;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string* error)
{
    out = DecodedImage{};
    if (data == nullptr || size == 0)
        return Fail(error, kReasonNoData);
    if (size > std::numeric_limits<unsigned long>::max())
        return Fail(error, kReasonTooLarge);

    Session session{};
    struct DestroyOnExit {
        Session& s;
        ~DestroyOnExit() { jpeg_destroy_decompress(&s.cinfo); }
    } destroyOnExit{session};

    if (!BeginDecode(&session, data, size))
        return Fail(error, session.err.reason);

    const jpeg_decompress_struct& ci = session.cinfo;
    const std::size_t rowBytes = static_cast<std::size_t>(ci.output_width) * kRgbBytes;
    std::vector<std::uint8_t> pixels;
    try {
        pixels.resize(rowBytes * ci.output_height);
    } catch (const std::bad_alloc&) {
        return Fail(error, kReasonMemory);
    }

    if (!ReadPixels(&session, pixels.data(), rowBytes))
        return Fail(error, session.err.reason);

    out.width = static_cast<int>(ci.output_width);
    out.height = static_cast<int>(ci.output_height);
    out.components = ci.num_components;
    out.rgb = std::move(pixels);
    return true;
}
