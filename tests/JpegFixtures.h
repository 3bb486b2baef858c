#pragma once
// Pictures for the decoder's tests, encoded in memory with libjpeg at run
// time, so each test knows exactly what a picture should look like and where
// each marker sits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace jpeg_fixtures {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r, g, b;
};

// A source picture described by a function, so tests can compare decoded pixels against what was encoded.
struct Picture {
    int width;
    int height;
    int components;  // 1 (gray), 3 (RGB) or 4 (CMYK, for the refusal test)
    std::function<Rgb(int x, int y)> colourAt;
};

struct EncodeOptions {
    bool progressive = false;
    bool arithmetic = false;
    bool scanPerComponent = false;  // sequential, but one scan per component instead of one interleaved scan
    int restartRows = 0;
    int restartMcus = 0;  // a restart marker after every that many blocks of pixels
};

inline EncodeOptions Progressive()
{
    EncodeOptions o;
    o.progressive = true;
    return o;
}

inline EncodeOptions Arithmetic()
{
    EncodeOptions o;
    o.arithmetic = true;
    return o;
}

inline EncodeOptions ScanPerComponent()
{
    EncodeOptions o;
    o.scanPerComponent = true;
    return o;
}

inline EncodeOptions RestartEvery(int rows)
{
    EncodeOptions o;
    o.restartRows = rows;
    return o;
}

// The encoder is only used to build fixtures; a failure there is a broken test, so it stops loudly.
[[noreturn]] inline void AbortOnEncodeError(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::fprintf(stderr, "fixture encoder failed: %s\n", message);
    std::abort();
}

inline Bytes Encode(const Picture& picture, const EncodeOptions& options = {})
{
    const int comps = picture.components;
    Bytes pixels(static_cast<std::size_t>(picture.width) * picture.height * comps);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.colourAt(x, y);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * picture.width + x) * comps];
            const std::uint8_t channels[4] = {c.r, c.g, c.b, 0};
            for (int i = 0; i < comps; ++i)
                p[i] = comps == 1 ? c.r : channels[i];
        }
    }

    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = AbortOnEncodeError;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = comps;
    cinfo.in_color_space = comps == 1 ? JCS_GRAYSCALE : comps == 3 ? JCS_RGB : comps == 4 ? JCS_CMYK : JCS_UNKNOWN;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = options.restartRows;
    cinfo.restart_interval = static_cast<unsigned>(options.restartMcus);
    jpeg_scan_info scans[4] = {};
    if (options.scanPerComponent) {
        for (int i = 0; i < comps; ++i) {
            scans[i].comps_in_scan = 1;
            scans[i].component_index[0] = i;
            scans[i].Ss = 0;
            scans[i].Se = 63;
        }
        cinfo.scan_info = scans;
        cinfo.num_scans = comps;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &pixels[static_cast<std::size_t>(cinfo.next_scanline) * picture.width * comps];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return out;
}

}  // namespace jpeg_fixtures
