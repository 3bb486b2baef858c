/* The Win32 scrolling floor: the least a plain Win32 program does to move a
 * window's contents up one pixel every 100 ms, as the information window's
 * text moves: a 278 by 265 client area of a stay-on-top window, a class DC
 * of its own (CS_OWNDC), and at each step one BitBlt of the window onto
 * itself and one FillRect of the row that comes in, in a colour that changes
 * with the step. The steps are woken by the message loop's own wait
 * (MsgWaitForMultipleObjectsEx with the time to the next step), not by a
 * window timer. What the program's shown panel costs beyond this, under
 * Wine, is its own; what this costs is the window system's least for a
 * window that changes every step.
 *
 * Cross-built as the program is: i686-w64-mingw32-gcc -mwindows -static.
 */
#include <windows.h>

enum { kClientWidth = 278, kClientHeight = 265, kStepMs = 100 };

static DWORD started;
static int shown;

static LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillRect(dc, &ps.rcPaint, (HBRUSH)(COLOR_INFOBK + 1));
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

static void Step(HWND window)
{
    const int now = (int)((GetTickCount() - started) / kStepMs);
    if (now == shown)
        return;
    shown = now;
    HDC dc = GetDC(window); /* the window's own: nothing is set up again */
    BitBlt(dc, 0, 0, kClientWidth, kClientHeight - 1, dc, 0, 1, SRCCOPY);
    RECT row = {0, kClientHeight - 1, kClientWidth, kClientHeight};
    SetBkColor(dc, (now & 8) ? RGB(0, 0, 0) : RGB(255, 255, 225));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &row, NULL, 0, NULL);
    ReleaseDC(window, dc);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous;
    (void)commandLine;
    WNDCLASSW wc = {0};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = L"Win32ScrollFloor";
    if (!RegisterClassW(&wc))
        return 1;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOPMOST);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Win32 scroll floor", style, 275, 132,
                                  frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, NULL);
    if (window == NULL)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    started = GetTickCount();

    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return (int)msg.wParam;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        /* After a timeout the queue is known empty: straight to the next
         * step and the next wait. */
        do {
            Step(window);
        } while (MsgWaitForMultipleObjectsEx(0, NULL, kStepMs - (GetTickCount() - started) % kStepMs + 1, QS_ALLINPUT,
                                             MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT);
    }
}
