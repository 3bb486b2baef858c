/* Starts a command and measures how long it takes until its first top-level
 * window is mapped, as the X server sees it.
 *
 *   bench_wait_map [-t SECONDS] [-q] [-o FILE] COMMAND [ARG...]
 *
 * Prints one line, "MS PID WINDOW", to FILE (default: standard output, which
 * the command shares, so a script that reads the line should name a file):
 * the milliseconds from just before the
 * fork to the MapNotify of the first window that the child's _NET_WM_PID
 * names, the child's process id and the window's id. Then, with -q, it ends
 * the child (SIGTERM) and exits; otherwise it closes its X connection, so it
 * costs the server nothing more, and stays the child's parent until the child
 * ends, exiting with the child's status. Exits 3 when no window is mapped
 * within the time limit (default 20 s), 2 on wrong usage.
 *
 * Every window made as a child of the root is watched from its CreateNotify
 * on: the window manager reparents it into a frame before mapping it, so the
 * root only ever hears of the frame being mapped, never of the window itself.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* A window may vanish between its CreateNotify and our questions about it;
 * that is no error for us. */
static int IgnoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static long WindowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        pid = (long)*(unsigned long*)data;
    if (data != NULL)
        XFree(data);
    return pid;
}

/* Whether window is one of the child's own top-level windows and is mapped
 * now. Windows that bypass the window manager (menus, tooltips) are not the
 * main window. */
static int IsChildsMappedWindow(Display* display, Window window, Atom pidAtom, pid_t child)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.override_redirect)
        return 0;
    return attributes.map_state != IsUnmapped && WindowPid(display, window, pidAtom) == (long)child;
}

int main(int argc, char** argv)
{
    double limitSeconds = 20;
    int quit = 0;
    const char* resultPath = NULL;
    int opt;
    while ((opt = getopt(argc, argv, "+t:qo:")) != -1) {
        if (opt == 't')
            limitSeconds = atof(optarg);
        else if (opt == 'q')
            quit = 1;
        else if (opt == 'o')
            resultPath = optarg;
        else
            return 2;
    }
    if (optind >= argc || limitSeconds <= 0) {
        fprintf(stderr, "usage: %s [-t SECONDS] [-q] [-o FILE] COMMAND [ARG...]\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "wait_map: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    /* The selection must be in force before the child can make a window. */
    XSync(display, False);

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0) {
        perror("wait_map: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[optind], argv + optind);
        perror("wait_map: exec");
        _exit(127);
    }

    Window mapped = None;
    double mappedAt = 0;
    const double deadline = start + limitSeconds * 1e3;
    while (mapped == None) {
        while (mapped == None && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect) {
                const Window w = event.xcreatewindow.window;
                XSelectInput(display, w, StructureNotifyMask);
                /* It may have been mapped before our selection reached the
                 * server; then it counts from now. */
                if (IsChildsMappedWindow(display, w, pidAtom, child)) {
                    mapped = w;
                    mappedAt = NowMs();
                }
            } else if (event.type == MapNotify && event.xmap.event == event.xmap.window &&
                       !event.xmap.override_redirect) {
                const double at = NowMs();
                if (WindowPid(display, event.xmap.window, pidAtom) == (long)child) {
                    mapped = event.xmap.window;
                    mappedAt = at;
                }
            }
        }
        if (mapped != None)
            break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "wait_map: the command ended before it mapped a window\n");
            return 3;
        }
        const double left = deadline - NowMs();
        if (left <= 0) {
            fprintf(stderr, "wait_map: no window mapped within %.0f s\n", limitSeconds);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return 3;
        }
        struct pollfd pfd = {.fd = ConnectionNumber(display), .events = POLLIN};
        poll(&pfd, 1, left < 50 ? (int)left + 1 : 50);
    }
    XCloseDisplay(display);

    /* The line is written whole, in one go, so a reader that sees the file
     * is not empty has all of it. */
    char line[96];
    const int length =
        snprintf(line, sizeof line, "%.3f %ld 0x%lx\n", mappedAt - start, (long)child, (unsigned long)mapped);
    const int out = resultPath != NULL ? open(resultPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : 1;
    if (out < 0 || write(out, line, (size_t)length) != length) {
        perror("wait_map: result");
        kill(child, SIGKILL);
    }
    if (out > 1)
        close(out);

    if (quit)
        kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return quit ? 0 : 128 + WTERMSIG(status);
}
