// The application object's life on Win32: the event loop and what every
// loop does with a message first, the work that runs on the loop's clock,
// the icons, the screen's density and the clock.
#include "toolkit/win32/Api.h"

#include <algorithm>
#include <vector>

#include "toolkit/Model.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/Gdi.h"
#include "toolkit/win32/Loop.h"

namespace tk::win32 {

namespace {

std::vector<Clocked*> clocked;
// Set from the dispatch of a message that may start another's loop until the
// program's loop next waits: the clocked work's fallback timers are armed.
bool fallbacksArmed = false;

void ArmFallbacks()
{
    fallbacksArmed = true;
    for (Clocked* c : clocked)
        c->TimerFallback(true);
}

// The messages that come often and never start a loop of their own: the
// pointer's moves, paints and timers (the caret's among them, 0x118). Every
// other one may: a click on a menu, a caption button or a scroll bar, a key
// that opens a menu, a system command that moves the window.
bool MayStartALoop(UINT message)
{
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_NCMOUSELEAVE:
        case WM_MOUSEHOVER:
        case WM_NCMOUSEHOVER:
        case WM_PAINT:
        case WM_TIMER:
        case 0x118: return false;
        default: return true;
    }
}

}  // namespace

void StartClocked(Clocked& work)
{
    if (std::find(clocked.begin(), clocked.end(), &work) != clocked.end())
        return;
    clocked.push_back(&work);
    if (fallbacksArmed)
        work.TimerFallback(true);
}

void StopClocked(Clocked& work)
{
    const auto it = std::find(clocked.begin(), clocked.end(), &work);
    if (it == clocked.end())
        return;
    clocked.erase(it);
    work.TimerFallback(false);
}

DWORD RunClocked()
{
    if (fallbacksArmed) {
        fallbacksArmed = false;
        for (Clocked* c : clocked)
            c->TimerFallback(false);
    }
    DWORD wait = INFINITE;
    for (std::size_t i = 0; i < clocked.size(); ++i)
        wait = std::min(wait, static_cast<DWORD>(std::max(0, clocked[i]->RunDue())));
    return wait;
}

void Dispatch(MSG& msg)
{
    if (!fallbacksArmed && MayStartALoop(msg.message))
        ArmFallbacks();
    if (!PreTranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool RunLoop(const bool& done, MSG& msg)
{
    // A loop run from a dispatch that armed the fallbacks (a modal window's)
    // leaves them armed again for the rest of that dispatch.
    const bool outerArmed = fallbacksArmed;
    bool quit = false;
    bool timedOut = false;
    while (!done) {
        // After a timeout the queue is known empty: the wait would have
        // ended for anything put in it, so it is not asked again.
        if (!timedOut && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                break;
            }
            Dispatch(msg);
            continue;
        }
        const DWORD wait = RunClocked();
        // MWMO_INPUTAVAILABLE: messages already in the queue end the wait too,
        // not only those that come during it.
        timedOut = MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT;
    }
    if (outerArmed && !fallbacksArmed)
        ArmFallbacks();
    return !quit;
}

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
    const bool never = false;
    win32::RunLoop(never, msg);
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
