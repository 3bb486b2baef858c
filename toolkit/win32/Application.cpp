// The application object's life on Win32: the event loop and what every
// loop does with a message first, the icons, the screen's density and the
// clock.
#include "toolkit/win32/Api.h"

#include "toolkit/Model.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/Gdi.h"

namespace tk::win32 {

bool PreTranslate(MSG& msg)
{
    HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    FormWindow* f = FormWindow::Of(root);
    if (f == nullptr)
        return false;
    if (msg.message == WM_MOUSEMOVE) {
        // This move, dispatched next, reaches a tooltip made for it now.
        f->Tips().MakeIfPending();
    }
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
    if (key && msg.wParam == VK_ESCAPE)
        return true;  // the program's dialogs have no cancel button
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // The main menu's shortcuts work from every window of the program;
        // the model refuses them while a modal run lasts.
        const KeyChord chord{static_cast<int>(msg.wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                             GetKeyState(VK_MENU) < 0};
        if (RunShortCut(ShortCutOf(chord)))
            return true;
    }
    return IsDialogMessageW(root, &msg) != FALSE;
}

}  // namespace tk::win32

namespace tk::backend {

// The program is DPI-aware through its manifest; nothing is set up here.
void StartApplication() {}
void EndApplication() {}
void InitializeApplication() {}

// The main window's task-bar entry carries its caption, the same word.
void ApplicationTitleChanged(const std::string&) {}

int RunEventLoop()
{
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!win32::PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

void QuitEventLoop(int code)
{
    PostQuitMessage(code);
}

bool DesignedFacesInUse()
{
    // A window whose font measures as designed draws in the faces the
    // layouts were drawn in; a scaled one takes outline faces.
    return true;
}

int DesignFontTextHeight(const TFont& font)
{
    // The window font as a window at the screen's density makes it, before
    // any scaling.
    HDC screen = win32::MeasuringDC();
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    win32::GdiObject<HFONT> made(CreateFontW(MulDiv(font.height, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                             static_cast<BYTE>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                             win32::Wide(font.name).c_str()));
    win32::Selected select(screen, made.get());
    TEXTMETRICW tm{};
    GetTextMetricsW(screen, &tm);
    return tm.tmHeight;
}

void SetApplicationIcon(const char* picture)
{
    using namespace win32;
    FormWindow::SetIcons(SharedIcon(picture, GetSystemMetrics(SM_CXICON)),
                         SharedIcon(picture, GetSystemMetrics(SM_CXSMICON)));
    for (TForm* f : Application->Forms())
        PeerOf(f->Model()).ApplyIcons();
}

std::int64_t SystemClockMs()
{
    // Time since boot, suspended time included: after a suspend the text has
    // moved on by the time that passed. It ignores changes of the wall clock.
    return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace tk::backend
