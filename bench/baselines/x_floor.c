/* The X floor: the least a program can do to show a window of the main
 * window's size on X, written straight on Xlib. It names itself as a window
 * manager expects (title, _NET_WM_PID, the close protocol), paints on Expose
 * and otherwise sleeps in the event loop until the window is closed.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x_floor: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    /* The main window's client area is 404 by 139 under a menu bar of about
     * 20 pixels; the floor has no menu bar, so it takes the whole height. */
    const unsigned width = 404, height = 159;
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));

    XStoreName(display, window, "X floor");
    const unsigned long pid = (unsigned long)getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char*)&pid, 1);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = (int)width;
    hints->min_height = hints->max_height = (int)height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);

    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XMapWindow(display, window);
    const GC gc = DefaultGC(display, screen);
    static const char kLabel[] = "X floor";

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XDrawString(display, window, gc, 10, 20, kLabel, (int)strlen(kLabel));
        } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
            break;
        }
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
