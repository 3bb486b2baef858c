/* The Win32 dialog floor: the least a plain Win32 program does to show a
 * dialog like the description dialog when a label is clicked: a window of
 * the main window's 404 by 139 client area whose click (the button coming up
 * over it) makes and shows a fixed dialog frame with a 552 by 369 client
 * area holding one read-only multi-line edit box, with its owner disabled
 * while it is up. What the Windows program spends beyond this between the
 * click and the dialog on screen is its own.
 *
 * Cross-built as the program is: i686-w64-mingw32-gcc -mwindows -static.
 */
#include <windows.h>

enum { kClientWidth = 404, kClientHeight = 139, kDialogWidth = 552, kDialogHeight = 369 };

static HINSTANCE g_instance;

static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        EnableWindow(GetWindow(window, GW_OWNER), TRUE);
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static void ShowDialog(HWND owner)
{
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    RECT frame = {0, 0, kDialogWidth, kDialogHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"Win32DialogFloorBox", L"Dialog floor", style, 172, 40,
                                  frame.right - frame.left, frame.bottom - frame.top, owner, NULL, g_instance, NULL);
    if (dialog == NULL)
        return;
    static WCHAR text[2048];
    text[0] = 0;
    for (int i = 1; i <= 20; ++i) {
        WCHAR line[96];
        wsprintfW(line, L"Line %d of the text, about as long as a line of a description.\r\n", i);
        lstrcatW(text, line);
    }
    CreateWindowExW(0, L"EDIT", text, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 8, 8, 537, 305, dialog,
                    NULL, g_instance, NULL);
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
}

static LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        static const WCHAR kText[] = L"Dialog floor";
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 10, 10, kText, (int)(sizeof kText / sizeof kText[0]) - 1);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONUP:
        ShowDialog(window);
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
    g_instance = instance;
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"Win32DialogFloor";
    if (!RegisterClassW(&wc))
        return 1;
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = L"Win32DialogFloorBox";
    if (!RegisterClassW(&wc))
        return 1;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExW(0, L"Win32DialogFloor", L"Dialog floor", style, 209, 151, frame.right - frame.left,
                                  frame.bottom - frame.top, NULL, NULL, instance, NULL);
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
