#!/usr/bin/env bash
# Rebuilds every binary picture in resources/ from the XPM sources in resources/src/.
#
# The binaries are committed so that building the program never needs ImageMagick; run this
# script after editing a source and commit its output too. It only uses Debian tools:
# ImageMagick 6 (imagemagick), cjpeg (libjpeg-turbo-progs) and python3 without extra modules.
# Every output is byte-for-byte reproducible: no file carries a timestamp.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

# The full path matters: a bare "convert" may find some other program first on PATH.
IM=/usr/bin/convert
for tool in "$IM" cjpeg python3; do
    command -v "$tool" >/dev/null || { echo "make-resources.sh: $tool is missing" >&2; exit 1; }
done

# Options that keep PNG output free of time chunks and of anything read from the source file.
png_opts=(-strip -define "png:exclude-chunks=date,time" +set date:create +set date:modify)

# The application icon: 32x32 and 16x16, both 4 bits per pixel, with their AND masks taken from
# the transparency. The 16-pixel one is the hand-drawn small coin pile, the first picture of the
# image list, as for the 16-pixel desktop icon below; the 32-pixel one comes first, so whatever
# reads only one image gets the large one.
"$IM" src/coin.xpm \( src/imagelist.xpm -crop 16x16+0+0 +repage \) -type PaletteAlpha ICO:coin.ico

# Desktop icons with an alpha channel. The 16-pixel size uses the hand-drawn small coin pile
# (the first picture of the image list), because halving the 32-pixel art loses its outlines;
# the larger sizes enlarge the 32-pixel art with whole-pixel steps so the edges stay sharp.
"$IM" src/imagelist.xpm -crop 16x16+0+0 +repage "${png_opts[@]}" PNG32:coin16.png
"$IM" src/coin.xpm "${png_opts[@]}" PNG32:coin32.png
for size in 48 64 128; do
    "$IM" src/coin.xpm -filter point -resize "${size}x${size}" "${png_opts[@]}" PNG32:"coin${size}.png"
done

# The image list as a 24-bit bitmap: transparent pixels become fuchsia, which no picture uses,
# and the separate 1-bit mask is white where the list is transparent and black elsewhere.
"$IM" src/imagelist.xpm -background '#FF00FF' -alpha remove -alpha off -type TrueColor \
    BMP3:imagelist.bmp
"$IM" src/imagelist.xpm -alpha extract -negate -type Bilevel BMP3:imagelist_mask.bmp

# 16-colour bitmaps; the program treats the colour of their bottom-left pixel as transparent.
"$IM" src/handshake.xpm -type Palette BMP3:handshake.bmp
"$IM" src/okglyph.xpm -type Palette BMP3:okglyph.bmp

# The About picture: a baseline (sequential) colour JPEG made by libjpeg itself.
"$IM" src/about.xpm -alpha off ppm:- | cjpeg -baseline -quality 90 >about.jpg

# Check the results against the sources, so that a different ImageMagick or libjpeg that
# changes a format (a deeper icon, a progressive JPEG, a dithered colour) fails here loudly.
python3 - <<'PY'
import re
import struct
import sys

errors = []


def fail(msg):
    errors.append(msg)


def read_xpm(path):
    """Returns (width, height, rows), where a pixel is an (r, g, b) tuple or None."""
    text = open(path, encoding='ascii').read()
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    w, h, ncolours, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + ncolours]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index('c') + 1]
        colours[key] = None if value.lower() == 'none' else \
            tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = []
    for line in strings[1 + ncolours:1 + ncolours + h]:
        rows.append([colours[line[i:i + cpp]] for i in range(0, w * cpp, cpp)])
    return w, h, rows


def read_dib(data, pos, height_scale=1):
    """Decodes an uncompressed BITMAPINFOHEADER image (1, 4 or 24 bpp), top row first.
    An icon stores its AND mask after the colour rows; it is returned as a second list."""
    size, w, h2, planes, bpp, comp = struct.unpack_from('<IiiHHI', data, pos)
    used = struct.unpack_from('<I', data, pos + 32)[0]
    h = h2 // height_scale
    if comp != 0:
        fail('compressed bitmap')
    ncol = used or (1 << bpp if bpp <= 8 else 0)
    pal = [tuple(data[pos + size + 4 * i + k] for k in (2, 1, 0)) for i in range(ncol)]
    p = pos + size + 4 * ncol
    return bpp, w, h, pal, p


def unpack_rows(data, p, w, h, bpp, pal):
    stride = ((w * bpp + 31) // 32) * 4
    rows = []
    for r in range(h):
        line = data[p + r * stride:p + (r + 1) * stride]
        row = []
        for x in range(w):
            if bpp == 24:
                row.append((line[3 * x + 2], line[3 * x + 1], line[3 * x]))
            else:
                bit = x * bpp
                v = (line[bit // 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1)
                row.append(pal[v] if pal else v)
        rows.append(row)
    rows.reverse()
    return rows, p + h * stride


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        fail('%s: not a BMP' % path)
    bpp, w, h, pal, _ = read_dib(data, 14)
    off = struct.unpack_from('<I', data, 10)[0]
    rows, _ = unpack_rows(data, off, w, h, bpp, pal)
    return bpp, w, h, rows


def expect(name, cond, msg):
    if not cond:
        fail('%s: %s' % (name, msg))


# coin.ico: a 32x32 and a 16x16 image, each 4 bpp colour rows followed by the 1 bpp AND mask,
# matching coin.xpm and the first picture of the image list.
data = open('coin.ico', 'rb').read()
reserved, kind, count = struct.unpack_from('<HHH', data, 0)
expect('coin.ico', (reserved, kind, count) == (0, 1, 2), 'wanted an icon of two images')
sources = [read_xpm('src/coin.xpm')[2]]
sw, sh, strip = read_xpm('src/imagelist.xpm')
sources.append([row[:16] for row in strip[:16]])
for index, (size, src) in enumerate(zip((32, 16), sources)):
    dw, dh, dcolours, _, _, dbpp, dsize, doff = struct.unpack_from('<BBBBHHII', data, 6 + 16 * index)
    bpp, w, h, pal, p = read_dib(data, doff, height_scale=2)
    name = 'coin.ico (%dx%d)' % (size, size)
    expect(name, (w, h, bpp, dw, dh) == (size, size, 4, size, size), 'wanted %dx%d at 4 bpp' % (size, size))
    colour_rows, p = unpack_rows(data, p, w, h, 4, pal)
    mask_rows, _ = unpack_rows(data, p, w, h, 1, None)
    for y in range(h):
        for x in range(w):
            if src[y][x] is None:
                expect(name, mask_rows[y][x] == 1, 'pixel %d,%d should be masked' % (x, y))
            else:
                expect(name, mask_rows[y][x] == 0 and colour_rows[y][x] == src[y][x],
                       'pixel %d,%d differs from the source' % (x, y))

# The 16-colour bitmaps must match their sources exactly.
for name in ('handshake', 'okglyph'):
    bpp, w, h, rows = read_bmp(name + '.bmp')
    sw, sh, src = read_xpm('src/%s.xpm' % name)
    expect(name, (bpp, w, h) == (4, 16, 16), 'wanted 16x16 at 4 bpp, got %dx%d at %d' % (w, h, bpp))
    expect(name, rows == src, 'pixels differ from the source')

# The image list and its mask.
bpp, w, h, rows = read_bmp('imagelist.bmp')
bpp_m, w_m, h_m, mask = read_bmp('imagelist_mask.bmp')
sw, sh, src = read_xpm('src/imagelist.xpm')
expect('imagelist.bmp', (bpp, w, h) == (24, 64, 32), 'wanted 64x32 at 24 bpp')
expect('imagelist_mask.bmp', (bpp_m, w_m, h_m) == (1, 64, 32), 'wanted 64x32 at 1 bpp')
for y in range(sh):
    for x in range(sw):
        want = src[y][x] or (255, 0, 255)
        expect('imagelist.bmp', rows[y][x] == want, 'pixel %d,%d differs' % (x, y))
        want_mask = (255, 255, 255) if src[y][x] is None else (0, 0, 0)
        expect('imagelist_mask.bmp', mask[y][x] == want_mask, 'pixel %d,%d differs' % (x, y))

# PNG icons: size and RGBA colour type from the header.
for size in (16, 32, 48, 64, 128):
    data = open('coin%d.png' % size, 'rb').read()
    w, h, depth, ctype = struct.unpack_from('>IIBB', data, 16)
    expect('coin%d.png' % size, data[:8] == b'\x89PNG\r\n\x1a\n' and (w, h, depth, ctype) ==
           (size, size, 8, 6), 'wanted %dx%d RGBA' % (size, size))
    expect('coin%d.png' % size, b'tIME' not in data, 'carries a timestamp')

# about.jpg: a baseline frame (SOF0), 48x56, three components.
data = open('about.jpg', 'rb').read()
pos, frame = 2, None
while pos + 4 <= len(data) and data[pos] == 0xFF:
    marker = data[pos + 1]
    length = struct.unpack_from('>H', data, pos + 2)[0]
    if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
        frame = (marker,) + struct.unpack_from('>BHHB', data, pos + 4)
        break
    pos += 2 + length
expect('about.jpg', frame is not None and frame[0] == 0xC0, 'not a baseline JPEG')
if frame:
    expect('about.jpg', frame[2:] == (56, 48, 3), 'wanted 48x56 with 3 components')

if errors:
    for e in errors[:20]:
        print('make-resources.sh: ' + e, file=sys.stderr)
    sys.exit(1)
PY

echo "make-resources.sh: all pictures rebuilt and checked"
