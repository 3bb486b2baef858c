#include "toolkit/win32/Hints.h"

#include <commctrl.h>

#include <string>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/FormWindow.h"

namespace tk::win32 {

namespace {

// The system's tooltips are in the common controls library, which nothing
// else the program shows at start-up needs: it is loaded when the first hints
// are made. Loaded by name, so that the program's manifest picks version 6 of
// it, as it did for the library's import before.
bool CommonControlsReady()
{
    static const bool ready = [] {
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        if (library == nullptr)
            return false;
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        return init != nullptr && init(&classes) != FALSE;
    }();
    return ready;
}

RECT ShownRect(const Component& c)
{
    return c.Model().visible ? c.Rect() : RECT{};
}

}  // namespace

Hints::~Hints()
{
    if (tooltip_ != nullptr && IsWindow(tooltip_))
        DestroyWindow(tooltip_);
}

void Hints::Add(UINT flags, UINT_PTR id, RECT rect, const wchar_t* text)
{
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = flags | TTF_SUBCLASS;
    ti.hwnd = form_.Hwnd();
    ti.uId = id;
    ti.rect = rect;
    ti.hinst = Instance();
    ti.lpszText = const_cast<wchar_t*>(text);  // the tooltip copies the text
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void Hints::MakeIfPending()
{
    if (made_ || !form_.Model().loaded || form_.Hwnd() == nullptr)
        return;
    made_ = true;
    if (!CommonControlsReady())
        return;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_.Hwnd(), nullptr,
                               Instance(), nullptr);
    if (tooltip_ == nullptr)
        return;
    SetWindowPos(tooltip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const FormModel& form = form_.Model();
    const std::wstring formText = form.props.showHint ? Wide(form.props.hint) : std::wstring();
    // A component's tool comes first, then the window's over the rest of its
    // client area: the tooltip takes the first tool that matches.
    for (const ControlModel* c : form.controls) {
        const Component& peer = PeerOf(*c);
        const std::wstring text = Wide(c->HintText());
        if (!peer.IsPainted()) {
            if (!text.empty() && peer.Hwnd() != nullptr)
                Add(TTF_IDISHWND, reinterpret_cast<UINT_PTR>(peer.Hwnd()), {}, text.c_str());
            continue;
        }
        // A painted component needs a tool of its own only where it shows
        // other than its window does: its own hint, or none over a window
        // that has one.
        if (text != formText)
            Add(0, static_cast<UINT_PTR>(peer.Id()), ShownRect(peer), text.c_str());
    }
    if (!formText.empty())
        Add(TTF_IDISHWND, reinterpret_cast<UINT_PTR>(form_.Hwnd()), {}, formText.c_str());
}

void Hints::Moved(const Component& component)
{
    if (tooltip_ == nullptr)
        return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = form_.Hwnd();
    ti.uId = static_cast<UINT_PTR>(component.Id());
    ti.rect = ShownRect(component);
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace tk::win32
