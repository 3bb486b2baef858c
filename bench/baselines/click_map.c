/* Clicks a point of a window and measures how long it takes until the next
 * top-level window is mapped, as the X server sees it: a click on a label
 * to its dialog on screen.
 *
 *   bench_click_map [-t SECONDS] WINDOW X Y
 *
 * X and Y are in WINDOW's own pixels. The pointer is moved there and the
 * button pressed through the XTEST extension (libXtst, loaded when run);
 * after a pause the button is released, and the time runs from just before
 * the release, since a label acts when the button comes up. Prints one
 * line, "MS WINDOW": the milliseconds from the release to the MapNotify of
 * the first window mapped on the root (the window manager's frame around
 * the new window) and that window's id. Exits 3 when no window is mapped
 * within the time limit (default 10 s), 2 on wrong usage or without XTEST.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef int (*FakeMotion)(Display*, int, int, int, unsigned long);
typedef int (*FakeButton)(Display*, unsigned int, Bool, unsigned long);

static double NowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void Pause(long ms)
{
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, NULL);
}

static int Usage(void)
{
    fprintf(stderr, "usage: bench_click_map [-t SECONDS] WINDOW X Y\n");
    return 2;
}

int main(int argc, char** argv)
{
    double limitS = 10;
    int arg = 1;
    if (arg + 1 < argc && strcmp(argv[arg], "-t") == 0) {
        limitS = atof(argv[arg + 1]);
        arg += 2;
    }
    if (argc - arg != 3)
        return Usage();
    const Window target = (Window)strtoul(argv[arg], NULL, 0);
    const int x = atoi(argv[arg + 1]);
    const int y = atoi(argv[arg + 2]);

    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    FakeMotion motion = NULL;
    FakeButton button = NULL;
    if (xtst != NULL) {
        /* POSIX's way from dlsym to a function, which ISO C does not know. */
        *(void**)&motion = dlsym(xtst, "XTestFakeMotionEvent");
        *(void**)&button = dlsym(xtst, "XTestFakeButtonEvent");
    }
    if (motion == NULL || button == NULL) {
        fprintf(stderr, "bench_click_map: libXtst.so.6 is missing\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "bench_click_map: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    Window child;
    if (!XTranslateCoordinates(display, target, root, x, y, &rootX, &rootY, &child)) {
        fprintf(stderr, "bench_click_map: no such window\n");
        return 2;
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    motion(display, DefaultScreen(display), rootX, rootY, 0);
    XSync(display, False);
    Pause(100);
    button(display, 1, True, 0);
    XSync(display, False);
    Pause(50);
    /* Whatever the press made is no part of the measurement. */
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
    const double start = NowMs();
    button(display, 1, False, 0);
    XFlush(display);

    const double deadline = start + limitS * 1e3;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
                printf("%.3f 0x%lx\n", NowMs() - start, event.xmap.window);
                XCloseDisplay(display);
                return 0;
            }
        }
        const double left = deadline - NowMs();
        if (left <= 0)
            break;
        struct pollfd pfd = {ConnectionNumber(display), POLLIN, 0};
        poll(&pfd, 1, (int)left + 1);
    }
    fprintf(stderr, "bench_click_map: no window mapped within %g s\n", limitS);
    XCloseDisplay(display);
    return 3;
}
