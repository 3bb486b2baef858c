// The test driver on Win32: input as the system delivers it (key and mouse
// messages posted to the window that would receive them, the modifier keys
// held in the thread's keyboard state), processed by the component layer's
// own keyboard handling; pixels read back by BitBlt into a DIB section;
// actions inside modal loops (the layer's, and the system's menu loop) run
// from thread timers, which every loop dispatches.
#include "toolkit/win32/Win32Access.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/MainUnit.h"
#include "tests/driver/Driver.h"

namespace drive {

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes every waiting message through the layer's keyboard handling and on to
// its window, then runs the work on the loop's clock that is due (the
// scrolling panel's step), as the program's own loops do.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Not ours: the loop that runs the program must see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        tk::Dispatch(msg);
    }
    tk::RunClocked();
}

void SetModifiers(unsigned modifiers)
{
    BYTE state[256];
    GetKeyboardState(state);
    const auto set = [&](int vk, bool down) { state[vk] = down ? 0x80 : 0; };
    set(VK_SHIFT, modifiers & kShift);
    set(VK_LSHIFT, modifiers & kShift);
    set(VK_CONTROL, modifiers & kCtrl);
    set(VK_LCONTROL, modifiers & kCtrl);
    set(VK_MENU, modifiers & kAlt);
    set(VK_LMENU, modifiers & kAlt);
    SetKeyboardState(state);
}

HWND KeyTarget()
{
    HWND target = GetFocus();
    if (target == nullptr)
        target = GetActiveWindow();
    if (target == nullptr && MainForm != nullptr)
        target = tk::WindowOf(*MainForm);
    return target;
}

// Posts the key's press and release where the keyboard's messages go; with
// Alt held they are system keys, as the system makes them.
void PostKey(UINT vk, bool extended, unsigned modifiers)
{
    HWND target = KeyTarget();
    if (target == nullptr) {
        ADD_FAILURE() << "no window takes keys";
        return;
    }
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    const bool alt = (modifiers & kAlt) != 0;
    LPARAM down = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (extended)
        down |= 1L << 24;
    if (alt)
        down |= 1L << 29;
    const LPARAM up = down | (1L << 30) | static_cast<LPARAM>(1UL << 31);
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, up);
}

void KeyPress(UINT vk, bool extended, unsigned modifiers)
{
    SetModifiers(modifiers);
    PostKey(vk, extended, modifiers);
    Pump();
    SetModifiers(kNoModifier);
}

// Thread timers: each runs its callback until the callback says it is done.
std::map<UINT_PTR, std::function<bool()>>& Timers()
{
    static std::map<UINT_PTR, std::function<bool()>> timers;
    return timers;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    auto it = Timers().find(id);
    if (it == Timers().end()) {
        KillTimer(nullptr, id);
        return;
    }
    // The callback may run loops of its own, in which this timer must not
    // fire again: it is stopped while it runs.
    KillTimer(nullptr, id);
    std::function<bool()> tick = std::move(it->second);
    Timers().erase(it);
    if (!tick())
        Timers()[SetTimer(nullptr, 0, 5, OnTimer)] = std::move(tick);
}

// Calls tick every few milliseconds from whatever loop runs until it returns
// true.
void Every(std::function<bool()> tick)
{
    Timers()[SetTimer(nullptr, 0, 5, OnTimer)] = std::move(tick);
}

// The window a click at the control lands in, and the point in its client
// area.
std::pair<HWND, POINT> ClickTarget(const TControl& control, int x, int y)
{
    HWND own = tk::ControlWindowOf(control);
    if (own != nullptr)
        return {own, POINT{x, y}};
    const RECT r = tk::RectOf(control);
    return {tk::HostOf(control), POINT{r.left + x, r.top + y}};
}

POINT CentreOfControl(const TControl& control)
{
    const RECT r = tk::RectOf(control);
    return {(r.right - r.left) / 2, (r.bottom - r.top) / 2};
}

void PostClick(HWND hwnd, POINT p)
{
    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    const LPARAM at = MAKELPARAM(p.x, p.y);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    Pump();
}

Image FromDib(const void* bits, int w, int h);

Image GrabWindow(HWND hwnd)
{
    Image out;
    if (hwnd == nullptr)
        return out;
    UpdateWindow(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return out;
    HDC screen = GetDC(hwnd);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    tk::GdiObject<HBITMAP> dib(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    tk::MemoryDC memory;
    if (dib && bits != nullptr) {
        tk::Selected selected(memory.get(), dib.get());
        if (BitBlt(memory.get(), 0, 0, w, h, screen, 0, 0, SRCCOPY)) {
            GdiFlush();
            out = FromDib(bits, w, h);
        }
    }
    ReleaseDC(hwnd, screen);
    return out;
}

// A shown window of this thread of a window class.
struct ClassSearch {
    const wchar_t* className;
    HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<ClassSearch*>(param);
    if (IsWindowVisible(hwnd) && ClassOf(hwnd) == search->className) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND ShownWindowOfClass(const wchar_t* className)
{
    ClassSearch search{className};
    EnumThreadWindows(GetCurrentThreadId(), MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ShownTooltip()
{
    return ShownWindowOfClass(TOOLTIPS_CLASSW);
}

BOOL CALLBACK CollectCaptioned(HWND hwnd, LPARAM param)
{
    // A window with a title bar; menus and tooltips have none.
    if (IsWindowVisible(hwnd) && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        reinterpret_cast<std::vector<std::string>*>(param)->push_back(Utf8(TextOf(hwnd)));
    return TRUE;
}

void HideTooltips(const TForm& form)
{
    if (HWND tooltip = tk::TooltipOf(form))
        SendMessageW(tooltip, TTM_POP, 0, 0);
    // The pointer leaves for a corner of the screen where no window is.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Pump();
}

// Rests the pointer at p of hwnd's client area and reads the tooltip that
// comes up.
std::string TooltipAfterRestingAt(const TForm& form, HWND hwnd, POINT p)
{
    HideTooltips(form);
    (void)WaitUntil([] { return ShownTooltip() == nullptr; }, 1000);
    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    const LPARAM at = MAKELPARAM(p.x, p.y);
    // Resting is a move and then nothing: the tooltip's own timer takes it from
    // there.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    Pump();
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    Pump();
    // The tooltip comes up after its initial delay; twice that is long enough
    // to say none will.
    int delay = 500;
    if (HWND tooltip = tk::TooltipOf(form))
        delay = static_cast<int>(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    delay = std::clamp(delay, 300, 1000);
    std::string text;
    if (WaitUntil([] { return ShownTooltip() != nullptr; }, 2 * delay))
        text = Utf8(TextOf(ShownTooltip()));
    HideTooltips(form);
    return text;
}

// The font as its face draws it: a width asked of it (a narrowing) undone.
tk::GdiObject<HFONT> AtNaturalWidth(HFONT font)
{
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    lf.lfWidth = 0;
    return tk::GdiObject<HFONT>(CreateFontIndirectW(&lf));
}

int ExtentOf(HDC dc, const std::wstring& text)
{
    SIZE size{};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

Image FromDib(const void* bits, int w, int h)
{
    Image out;
    out.width = w;
    out.height = h;
    out.pixels.reserve(static_cast<std::size_t>(w) * h);
    const auto* px = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < w * h; ++i)
        out.pixels.push_back(
            {static_cast<std::uint8_t>(px[i] >> 16), static_cast<std::uint8_t>(px[i] >> 8), static_cast<std::uint8_t>(px[i])});
    return out;
}

std::int64_t& FakeNow()
{
    static std::int64_t now = 1'000'000;
    return now;
}

}  // namespace

Rgb ColourOf(TColor colour)
{
    const COLORREF c = tk::ToColorRef(colour);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

Image Grab(const TForm& form)
{
    return GrabWindow(tk::ClientOf(form));
}

Image Grab(const TControl& control)
{
    if (HWND own = tk::ControlWindowOf(control))
        return GrabWindow(own);
    const RECT r = tk::RectOf(control);
    return GrabWindow(tk::HostOf(control)).Crop({r.left, r.top, r.right - r.left, r.bottom - r.top});
}

double ScreenScale()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi / 96.0;
}

TextFace FaceOf(const TControl& control)
{
    HDC dc = GetDC(nullptr);
    TextFace face;
    {
        tk::Selected font(dc, tk::FontOf(control));
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, name);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        face.family = Utf8(name);
        face.lineHeight = tm.tmHeight;
        // A raster face has neither outlines nor the metrics that come with them.
        face.bitmapStrikes = (tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0 ||
                             GetOutlineTextMetricsW(dc, 0, nullptr) == 0;
    }
    ReleaseDC(nullptr, dc);
    return face;
}

int NaturalInkWidth(const TControl& control, const std::string& utf8, Rgb ink, Rgb background)
{
    const std::wstring text = tk::Wide(utf8);
    tk::GdiObject<HFONT> font = AtNaturalWidth(tk::FontOf(control));
    HDC screen = GetDC(nullptr);
    tk::MemoryDC memory;
    Image drawn;
    {
        tk::Selected selectedFont(memory.get(), font.get());
        TEXTMETRICW tm{};
        GetTextMetricsW(memory.get(), &tm);
        const int margin = tm.tmHeight;
        const int w = ExtentOf(memory.get(), text) + 2 * margin;
        const int h = 2 * margin;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        tk::GdiObject<HBITMAP> dib(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (dib && bits != nullptr) {
            tk::Selected selectedBitmap(memory.get(), dib.get());
            tk::GdiObject<HBRUSH> fill(CreateSolidBrush(RGB(background.r, background.g, background.b)));
            const RECT all{0, 0, w, h};
            FillRect(memory.get(), &all, fill.get());
            SetBkMode(memory.get(), TRANSPARENT);
            SetTextColor(memory.get(), RGB(ink.r, ink.g, ink.b));
            TextOutW(memory.get(), margin, 0, text.c_str(), static_cast<int>(text.size()));
            GdiFlush();
            drawn = FromDib(bits, w, h);
        }
    }
    ReleaseDC(nullptr, screen);
    return InkSpan(drawn, {0, 0, drawn.width, drawn.height}, ink, background).Width();
}

std::vector<TextRow> RowsOf(const TMemo& memo)
{
    std::vector<TextRow> rows;
    HWND box = tk::ControlWindowOf(memo);
    if (box == nullptr)
        return rows;
    const auto shown = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    tk::GdiObject<HFONT> natural = AtNaturalWidth(shown);
    HDC dc = GetDC(box);
    {
        tk::Selected font(dc, shown);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        const int count = static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
        int nextTop = 0;
        for (int i = 0; i < count; ++i) {
            const auto start = static_cast<WPARAM>(SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
            const int length = static_cast<int>(SendMessageW(box, EM_LINELENGTH, start, 0));
            // EM_GETLINE reads the buffer's size from its first word.
            std::wstring text(static_cast<std::size_t>(std::max(length, 1)) + 1, L'\0');
            *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size());
            text.resize(static_cast<std::size_t>(
                SendMessageW(box, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()))));
            const LRESULT at = SendMessageW(box, EM_POSFROMCHAR, start, 0);
            int left = 0;
            int top = nextTop;
            if (at != -1) {
                left = static_cast<short>(LOWORD(at));
                top = static_cast<short>(HIWORD(at));
            }
            nextTop = top + tm.tmHeight;
            TextRow row{.text = Utf8(text), .rect = {left, top, ExtentOf(dc, text), tm.tmHeight}};
            {
                tk::Selected unnarrowed(dc, natural.get());
                row.naturalWidth = ExtentOf(dc, text);
            }
            rows.push_back(std::move(row));
        }
    }
    ReleaseDC(box, dc);
    return rows;
}

WindowState StateOf(const TForm& form)
{
    HWND hwnd = tk::WindowOf(form);
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    return {.visible = IsWindowVisible(hwnd) != FALSE,
            .active = GetActiveWindow() == hwnd,
            .caption = Utf8(TextOf(hwnd)),
            .clientWidth = client.right - client.left,
            .clientHeight = client.bottom - client.top,
            .left = frame.left,
            .top = frame.top};
}

std::vector<std::string> ShownWindows()
{
    std::vector<std::string> captions;
    EnumThreadWindows(GetCurrentThreadId(), CollectCaptioned, reinterpret_cast<LPARAM>(&captions));
    return captions;
}

bool HasFocus(const TControl& control)
{
    HWND own = tk::ControlWindowOf(control);
    return own != nullptr && GetFocus() == own;
}

bool Activate(const TForm& form)
{
    HWND hwnd = tk::WindowOf(form);
    // A click on the title bar: it closes whatever menu is open.
    EndMenu();
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    Pump();
    return WaitUntil([hwnd] { return GetActiveWindow() == hwnd; }, 5000);
}

void Click(const TControl& control)
{
    const POINT c = CentreOfControl(control);
    ClickAt(control, c.x, c.y);
}

void ClickAt(const TControl& control, int x, int y)
{
    const auto [hwnd, p] = ClickTarget(control, x, y);
    if (hwnd == nullptr) {
        ADD_FAILURE() << control.Name() << " has no window to click";
        return;
    }
    PostClick(hwnd, p);
}

void PressThenReleaseAt(const TControl& control, int x, int y)
{
    const POINT c = CentreOfControl(control);
    const auto [hwnd, pressAt] = ClickTarget(control, c.x, c.y);
    const auto [same, releaseAt] = ClickTarget(control, x, y);
    if (hwnd == nullptr) {
        ADD_FAILURE() << control.Name() << " has no window to press";
        return;
    }
    POINT screen = pressAt;
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pressAt.x, pressAt.y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pressAt.x, pressAt.y));
    Pump();
    // The window pressed has the mouse captured, so the move and the release
    // off it come to it still.
    screen = releaseAt;
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(releaseAt.x, releaseAt.y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(releaseAt.x, releaseAt.y));
    Pump();
}

void Press(Key key, unsigned modifiers)
{
    switch (key) {
        case Key::Return: KeyPress(VK_RETURN, false, modifiers); return;
        case Key::KeypadEnter: KeyPress(VK_RETURN, true, modifiers); return;
        case Key::Space: KeyPress(VK_SPACE, false, modifiers); return;
        case Key::Escape: KeyPress(VK_ESCAPE, false, modifiers); return;
        case Key::Tab: KeyPress(VK_TAB, false, modifiers); return;
        case Key::Right: KeyPress(VK_RIGHT, true, modifiers); return;
        case Key::F1: KeyPress(VK_F1, false, modifiers); return;
        case Key::F4: KeyPress(VK_F4, false, modifiers); return;
    }
}

void PressLetter(char letter, unsigned modifiers)
{
    KeyPress(static_cast<UINT>(std::toupper(static_cast<unsigned char>(letter))), false, modifiers);
}

void ChooseFromMenu(const TForm& form, char groupKey, int groupIndex, char itemKey)
{
    ASSERT_TRUE(Activate(form));
    HMENU bar = tk::MenuOf(form);
    ASSERT_NE(bar, nullptr);
    HMENU wanted = GetSubMenu(bar, groupIndex);
    ASSERT_NE(wanted, nullptr) << "no group " << groupIndex;
    const int groups = GetMenuItemCount(bar);

    // The menu runs a loop of its own: what follows Alt and the group's key
    // is typed from a timer inside it, once the menu is seen open.
    struct Script {
        bool done = false;
        bool chosen = false;
        int rights = 0;
        std::int64_t started = NowMs();
    };
    auto script = std::make_shared<Script>();
    const UINT item = static_cast<UINT>(std::toupper(static_cast<unsigned char>(itemKey)));
    Every([script, wanted, groups, item] {
        SetModifiers(kNoModifier);
        // The popup menu's window class.
        HWND popup = ShownWindowOfClass(L"#32768");
        if (popup == nullptr) {
            if (NowMs() - script->started < 3000)
                return false;
            ADD_FAILURE() << "the menu never opened";
            script->done = true;
            return true;
        }
        const auto open = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        if (open == wanted) {
            PostKey(item, false, kNoModifier);
            script->chosen = script->done = true;
            return true;
        }
        if (script->rights > groups) {
            ADD_FAILURE() << "the right arrow never reached the group";
            EndMenu();
            script->done = true;
            return true;
        }
        // One step a tick: the menu opens the next group before the next.
        ++script->rights;
        PostKey(VK_RIGHT, true, kNoModifier);
        return false;
    });
    KeyPress(static_cast<UINT>(std::toupper(static_cast<unsigned char>(groupKey))), false, kAlt);
    EXPECT_TRUE(WaitUntil([script] { return script->done; }, 5000)) << "the menu script never ended";
    EXPECT_TRUE(script->chosen);
    // The chosen command arrives as a message of its own.
    Pump();
}

void CloseByCloseBox(const TForm& form)
{
    // What the close box sends.
    PostMessageW(tk::WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
}

std::vector<MenuEntry> MenuBar(const TForm& form)
{
    std::function<std::vector<MenuEntry>(HMENU)> entries = [&entries](HMENU menu) {
        std::vector<MenuEntry> out;
        const int count = GetMenuItemCount(menu);
        const UINT defaultItem = GetMenuDefaultItem(menu, TRUE, 0);
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_BITMAP;
            info.dwTypeData = text;
            info.cch = 255;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
            MenuEntry e;
            if (info.fType & MFT_SEPARATOR) {
                e.text = "-";
            } else {
                std::wstring all(text);
                const auto tab = all.find(L'\t');
                e.text = Utf8(all.substr(0, tab));
                if (tab != std::wstring::npos)
                    e.shortcut = Utf8(all.substr(tab + 1));
            }
            e.bold = (info.fState & MFS_DEFAULT) != 0 || defaultItem == static_cast<UINT>(i);
            e.hasPicture = info.hbmpItem != nullptr;
            if (info.hSubMenu != nullptr)
                e.items = entries(info.hSubMenu);
            out.push_back(std::move(e));
        }
        return out;
    };
    HMENU bar = tk::MenuOf(form);
    return bar != nullptr ? entries(bar) : std::vector<MenuEntry>{};
}

std::string HintOver(const TControl& control)
{
    const POINT c = CentreOfControl(control);
    const auto [hwnd, p] = ClickTarget(control, c.x, c.y);
    return TooltipAfterRestingAt(tk::FormOf(control), hwnd, p);
}

std::string HintAt(const TForm& form, int x, int y)
{
    return TooltipAfterRestingAt(form, tk::ClientOf(form), POINT{x, y});
}

void Wait(int ms)
{
    const std::int64_t end = NowMs() + ms;
    do {
        Pump();
        const std::int64_t left = end - NowMs();
        if (left <= 0)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left < 10 ? left : 10), QS_ALLINPUT);
    } while (true);
    Pump();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const std::int64_t end = NowMs() + timeoutMs;
    while (!done()) {
        if (NowMs() >= end)
            return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    return true;
}

void WhenShown(const TForm& form, std::function<void()> action, int watchdogMs)
{
    const TForm* target = &form;
    const std::int64_t started = NowMs();
    Every([target, action = std::move(action), watchdogMs, started] {
        HWND hwnd = tk::WindowOf(*target);
        const bool ready = IsWindowVisible(hwnd) && GetActiveWindow() == hwnd && GetFocus() != nullptr;
        if (!ready && NowMs() - started < watchdogMs)
            return false;
        if (!ready) {
            ADD_FAILURE() << "window " << Utf8(TextOf(hwnd)) << " never became active";
            const_cast<TForm*>(target)->Close();
            return true;
        }
        // The keys that opened the form are up by now.
        SetModifiers(kNoModifier);
        action();
        if (IsWindowVisible(hwnd) && target->Model().inModal) {
            const std::int64_t acted = NowMs();
            Every([target, hwnd, watchdogMs, acted] {
                if (!IsWindowVisible(hwnd) || !target->Model().inModal)
                    return true;
                if (NowMs() - acted < watchdogMs)
                    return false;
                ADD_FAILURE() << "watchdog closed " << Utf8(TextOf(hwnd));
                const_cast<TForm*>(target)->Close();
                return true;
            });
        }
        return true;
    });
}

int RunEventLoop(std::function<void()> inside, int watchdogMs)
{
    Every([inside = std::move(inside)] {
        inside();
        return true;
    });
    const std::int64_t started = NowMs();
    auto ended = std::make_shared<bool>(false);
    Every([ended, started, watchdogMs] {
        if (*ended)
            return true;
        if (NowMs() - started < watchdogMs)
            return false;
        ADD_FAILURE() << "the event loop did not end within " << watchdogMs << " ms";
        PostQuitMessage(99);
        return true;
    });
    const int code = Application->Run();
    *ended = true;
    Wait(20);
    return code;
}

void InstallScrollClock()
{
    tk::SetScrollClock([] { return FakeNow(); });
}

void AdvanceScrollClock(std::int64_t ms)
{
    FakeNow() += ms;
}

bool WaitPainted(const TSecretPanel& panel, int offset, int timeoutMs)
{
    const bool painted = WaitUntil([&] { return tk::ShownOffsetOf(panel) == offset; }, timeoutMs);
    if (HWND own = tk::ControlWindowOf(panel))
        UpdateWindow(own);
    return painted;
}

}  // namespace drive
