/* Takes timed pictures of one window, for measuring how far its contents
 * have moved between two moments.
 *
 *   bench_grab_frames WINDOW COUNT INTERVAL_MS OUTDIR
 *
 * Captures the window COUNT times, INTERVAL_MS apart (from the first
 * capture, so a slow capture does not push the later ones back), and writes
 * OUTDIR/frame-N.ppm (binary PPM) for N = 0, 1, ... and OUTDIR/times with
 * one line "N BEFORE_MS AFTER_MS" a frame: the monotonic clock, the one the
 * program's scrolling runs on, just before the request went to the X server
 * and just after its answer came back. The server took the picture at some
 * moment between the two.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Ms(const struct timespec* ts)
{
    return ts->tv_sec * 1e3 + ts->tv_nsec / 1e6;
}

static int Shift(unsigned long mask)
{
    int s = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++s;
    }
    return s;
}

static int WritePpm(const char* path, XImage* image)
{
    FILE* f = fopen(path, "wb");
    if (f == NULL)
        return 0;
    fprintf(f, "P6\n%d %d\n255\n", image->width, image->height);
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {(unsigned char)((p & image->red_mask) >> rs),
                                          (unsigned char)((p & image->green_mask) >> gs),
                                          (unsigned char)((p & image->blue_mask) >> bs)};
            fwrite(rgb, 1, 3, f);
        }
    }
    return fclose(f) == 0;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: %s WINDOW COUNT INTERVAL_MS OUTDIR\n", argv[0]);
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int count = atoi(argv[2]);
    const long intervalMs = atol(argv[3]);
    const char* outdir = argv[4];
    if (window == 0 || count <= 0 || intervalMs < 0) {
        fprintf(stderr, "grab_frames: bad arguments\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "grab_frames: cannot open the display\n");
        return 2;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        fprintf(stderr, "grab_frames: no window %s\n", argv[1]);
        return 2;
    }
    char path[4096];
    snprintf(path, sizeof path, "%s/times", outdir);
    FILE* times = fopen(path, "w");
    if (times == NULL) {
        perror("grab_frames: times");
        return 2;
    }

    struct timespec first;
    clock_gettime(CLOCK_MONOTONIC, &first);
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            const long long due = (long long)first.tv_sec * 1000000000LL + first.tv_nsec +
                                  (long long)n * intervalMs * 1000000LL;
            const struct timespec at = {.tv_sec = (time_t)(due / 1000000000LL), .tv_nsec = (long)(due % 1000000000LL)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL) == EINTR) {
            }
        }
        struct timespec before, after;
        clock_gettime(CLOCK_MONOTONIC, &before);
        XImage* image =
            XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes, ZPixmap);
        clock_gettime(CLOCK_MONOTONIC, &after);
        if (image == NULL) {
            fprintf(stderr, "grab_frames: capture %d failed\n", n);
            return 1;
        }
        fprintf(times, "%d %.3f %.3f\n", n, Ms(&before), Ms(&after));
        snprintf(path, sizeof path, "%s/frame-%d.ppm", outdir, n);
        const int written = WritePpm(path, image);
        XDestroyImage(image);
        if (!written) {
            fprintf(stderr, "grab_frames: cannot write %s\n", path);
            return 1;
        }
    }
    fclose(times);
    XCloseDisplay(display);
    return 0;
}
