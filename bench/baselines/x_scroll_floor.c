/* The X scrolling floor: the least a program written straight on Xlib does
 * to move a window's contents up one pixel every 100 ms, as the information
 * window's text moves: a 278 by 265 window kept above the others
 * (_NET_WM_STATE_ABOVE), and at each step one XCopyArea of the window onto
 * itself and one XFillRectangle of the row that comes in, in a colour that
 * changes with the step, with no graphics exposures asked for. Between steps
 * it sleeps in poll() on the display's connection with the time to the next
 * step on the monotonic clock. What this costs is the X server's least for a
 * window that changes every step, beside which the Linux program's shown
 * information window is measured.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 278, kHeight = 265, kStepMs = 100 };

static int64_t NowMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x_scroll_floor: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const unsigned long light = 0xffffe1, dark = 0x000000;
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 275, 132, kWidth, kHeight, 0, dark, light);

    XStoreName(display, window, "X scroll floor");
    const unsigned long pid = (unsigned long)getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char*)&pid, 1);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    (const unsigned char*)&above, 1);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = kWidth;
    hints->min_height = hints->max_height = kHeight;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);

    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XGCValues values = {.graphics_exposures = False, .foreground = light};
    const GC gc = XCreateGC(display, window, GCGraphicsExposures | GCForeground, &values);
    XMapWindow(display, window);
    XFlush(display);

    const int64_t started = NowMs();
    int64_t shown = 0;
    struct pollfd connection = {.fd = ConnectionNumber(display), .events = POLLIN};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose && event.xexpose.count == 0) {
                XSetForeground(display, gc, light);
                XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
            } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
                XFreeGC(display, gc);
                XDestroyWindow(display, window);
                XCloseDisplay(display);
                return 0;
            }
        }
        const int64_t now = (NowMs() - started) / kStepMs;
        if (now != shown) {
            shown = now;
            XCopyArea(display, window, window, gc, 0, 1, kWidth, kHeight - 1, 0, 0);
            XSetForeground(display, gc, (now & 8) ? dark : light);
            XFillRectangle(display, window, gc, 0, kHeight - 1, kWidth, 1);
            XFlush(display);
        }
        poll(&connection, 1, (int)(kStepMs - (NowMs() - started) % kStepMs + 1));
    }
}
