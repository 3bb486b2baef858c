#include "toolkit/win32/Window.h"

#include "toolkit/win32/Gdi.h"

namespace tk::win32 {

namespace {

void RegisterOnce(const wchar_t* name, UINT style, WNDPROC procedure)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(Instance(), name, &existing))
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

HWND Make(const Window::Params& s, void* param)
{
    return CreateWindowExW(s.exStyle, s.windowClass, s.title, s.style, s.box.left, s.box.top, s.box.right - s.box.left,
                           s.box.bottom - s.box.top, s.parent, s.menuOrId, Instance(), param);
}

}  // namespace

Window::~Window()
{
    Destroy();
}

bool Window::Create(const Params& params)
{
    RegisterOnce(params.windowClass, params.classStyle, &Window::Procedure);
    // The handle is kept on WM_NCCREATE, before creation returns.
    return Make(params, this) != nullptr && hwnd_ != nullptr;
}

bool Window::CreateSystem(const Params& params, bool bind)
{
    hwnd_ = Make(params, nullptr);
    if (hwnd_ == nullptr || !bind)
        return hwnd_ != nullptr;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    base_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::Procedure)));
    return true;
}

void Window::Destroy()
{
    // A child window goes with its parent; the handle may be gone already.
    if (hwnd_ != nullptr && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

LRESULT Window::Default(UINT msg, WPARAM wp, LPARAM lp)
{
    return base_ != nullptr ? CallWindowProcW(base_, hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (self == nullptr)
        return DefWindowProcW(hwnd, msg, wp, lp);
    const LRESULT result = self->HandleMessage(msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

}  // namespace tk::win32
