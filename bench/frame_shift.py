#!/usr/bin/env python3
"""Measures how far scrolling text has moved between timed pictures of it.

    frame_shift.py DIR INTERVAL_MS

DIR holds what bench_grab_frames wrote: frame-N.ppm and times. For each pair
of neighbouring frames it finds the upward shift d at which the later frame's
rows equal the earlier frame's rows d further down; blank rows (one colour
all across) fit any shift, so only rows with text in them decide, and at
least a few must agree. The shifts are summed from the first frame on and
compared with the time that passed, one pixel per INTERVAL_MS.

Prints a line per frame (frame, seconds since the first, pixels moved,
pixels the clock calls for, difference) and last a line

    summary frames=N span_s=S moved_px=M expected_px=E final_error_px=F max_error_px=X capture_ms=C

where max_error_px is the largest |difference| over all frames and
capture_ms the longest time a capture took (the picture was taken at some
moment inside it; its midpoint is used). Exits 1 when some pair of frames
cannot be matched.
"""
import sys

# Rows that may disagree in a matching pair: a capture can fall between the
# copy of the moved text and the paint of the strip that came in.
TOLERATED_MISMATCHES = 2
# Text rows that must agree before a shift is believed.
MIN_TEXT_ROWS = 5


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    stride = width * 3
    pixels = data[pos:pos + stride * height]
    return [pixels[y * stride:(y + 1) * stride] for y in range(height)]


def is_blank(row):
    return row == row[:3] * (len(row) // 3)


def find_shift(earlier, later):
    """The upward shift of later against earlier, or None when no shift fits."""
    height = len(earlier)
    blank_e = [is_blank(r) for r in earlier]
    best = None
    for d in range(height):
        mismatches = 0
        text_rows = 0
        for y in range(height - d):
            if later[y] != earlier[y + d]:
                mismatches += 1
                if mismatches > TOLERATED_MISMATCHES:
                    break
            elif not blank_e[y + d]:
                text_rows += 1
        if mismatches > TOLERATED_MISMATCHES or text_rows < MIN_TEXT_ROWS:
            continue
        key = (mismatches, -text_rows)
        if best is None or key < best[0]:
            best = (key, d)
    return None if best is None else best[1]


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    folder, interval = sys.argv[1], float(sys.argv[2])
    times = []
    with open(f"{folder}/times") as f:
        for line in f:
            n, before, after = line.split()
            times.append((int(n), float(before), float(after)))
    times.sort()
    if len(times) < 2:
        print("frame_shift: need at least two frames", file=sys.stderr)
        return 2
    mid = [(b + a) / 2 for _, b, a in times]
    capture = max(a - b for _, b, a in times)

    previous = read_ppm(f"{folder}/frame-{times[0][0]}.ppm")
    moved = 0
    worst = 0.0
    error = 0.0
    print(f"{times[0][0]} 0.000 0 0.00 0.00")
    for i in range(1, len(times)):
        frame = read_ppm(f"{folder}/frame-{times[i][0]}.ppm")
        d = find_shift(previous, frame)
        if d is None:
            print(f"frame_shift: frames {times[i - 1][0]} and {times[i][0]} do not match at any shift",
                  file=sys.stderr)
            return 1
        moved += d
        span = mid[i] - mid[0]
        expected = span / interval
        error = moved - expected
        worst = max(worst, abs(error))
        print(f"{times[i][0]} {span / 1000:.3f} {moved} {expected:.2f} {error:+.2f}")
        previous = frame
    span = mid[-1] - mid[0]
    print(f"summary frames={len(times)} span_s={span / 1000:.3f} moved_px={moved} "
          f"expected_px={span / interval:.2f} final_error_px={error:+.2f} max_error_px={worst:.2f} "
          f"capture_ms={capture:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
