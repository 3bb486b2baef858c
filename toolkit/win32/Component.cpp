#include "toolkit/win32/Component.h"

#include "toolkit/win32/FormWindow.h"

namespace tk::win32 {

Component::Component(ControlModel& model) : model_(model), id_(PeerOf(model.Form()).NextId()) {}

FormWindow& Component::Form() const
{
    return PeerOf(model_.Form());
}

RECT Component::Rect() const
{
    const TBounds& b = model_.bounds;
    return {b.left, b.top, b.left + b.width, b.top + b.height};
}

HFONT Component::Font() const
{
    return Form().FontFor(model_.Font());
}

// ---------------------------------------------------------------- painted

Painted::Painted(ControlModel& model) : Component(model), shown_(Rect()) {}

Painted::~Painted()
{
    // What the component covered shows the form again.
    if (HWND form = Form().Hwnd())
        InvalidateRect(form, &shown_, TRUE);
}

void Painted::Refresh()
{
    HWND form = Form().Hwnd();
    const RECT now = Rect();
    if (form != nullptr) {
        InvalidateRect(form, &shown_, TRUE);
        InvalidateRect(form, &now, TRUE);
    }
    shown_ = now;
    Form().Tips().Moved(*this);
}

void Painted::BoundsChanged()
{
    Refresh();
}

void Painted::VisibleChanged()
{
    Refresh();
}

void Painted::CaptionChanged()
{
    Refresh();
}

// --------------------------------------------------------------- windowed

void Windowed::BoundsChanged()
{
    if (Window::Hwnd() == nullptr)
        return;
    const RECT r = Rect();
    SetWindowPos(Window::Hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Windowed::VisibleChanged()
{
    if (Window::Hwnd() != nullptr)
        ShowWindow(Window::Hwnd(), model_.visible ? SW_SHOWNA : SW_HIDE);
}

void Windowed::FormWindowMade()
{
    if (Window::Hwnd() == nullptr)
        Make();
}

void Windowed::MakeIfFormHasWindow()
{
    if (Form().Hwnd() != nullptr)
        Make();
}

Window::Params Windowed::ChildParams(const wchar_t* windowClass, DWORD style) const
{
    style |= WS_CHILD;
    if (model_.TakesFocus())
        style |= WS_TABSTOP;
    if (model_.visible)
        style |= WS_VISIBLE;
    Params params;
    params.windowClass = windowClass;
    params.style = style;
    params.box = Rect();
    params.parent = Form().Hwnd();
    params.menuOrId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id()));
    return params;
}

LRESULT Windowed::HandleMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    if (access_.ComponentMessage(*this, msg, wp, lp, result))
        return result;
    return Default(msg, wp, lp);
}

void Windowed::Made()
{
    HWND hwnd = Window::Hwnd();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace tk::win32
