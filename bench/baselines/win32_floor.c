/* The Win32 floor: the least a plain Win32 program does to show a window
 * like the main window: a fixed 404 by 139 client area with one line of
 * text, under a menu bar with one menu, in a frame with the system menu and
 * minimise box only. It paints on WM_PAINT and otherwise waits in
 * GetMessage until the window is closed. What the Windows program spends
 * beyond this is its own.
 *
 * Cross-built as the program is: i686-w64-mingw32-gcc -mwindows -static.
 */
#include <windows.h>

enum { kClientWidth = 404, kClientHeight = 139, kQuitCommand = 1 };

static LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        static const WCHAR kText[] = L"Win32 floor";
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 10, 10, kText, (int)(sizeof kText / sizeof kText[0]) - 1);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kQuitCommand)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous;
    (void)commandLine;
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"Win32Floor";
    if (!RegisterClassW(&wc))
        return 1;

    HMENU bar = CreateMenu();
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kQuitCommand, L"&Quit");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)help, L"&Help");

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, style, TRUE);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Win32 floor", style, 209, 151, frame.right - frame.left,
                                  frame.bottom - frame.top, NULL, bar, instance, NULL);
    if (window == NULL)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return (int)msg.wParam;
}
