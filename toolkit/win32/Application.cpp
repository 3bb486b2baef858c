// The application object's life on Win32: the event loop, the screen's
// density and the clock.
#include "toolkit/win32/Api.h"

#include "toolkit/Model.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/Gdi.h"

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

std::int64_t SystemClockMs()
{
    // Time since boot, suspended time included: after a suspend the text has
    // moved on by the time that passed. It ignores changes of the wall clock.
    return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace tk::backend
