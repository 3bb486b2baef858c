#pragma once
// A form's hints: one tooltip window, with a tool for the form and one for
// each component that shows other than the form does. Made when the pointer
// first moves over the form: a tooltip is a window of its own, and the
// library that has them is loaded for it.
#include "toolkit/win32/Api.h"

namespace tk::win32 {

class Component;
class FormWindow;

class Hints {
public:
    explicit Hints(FormWindow& form) : form_(form) {}
    ~Hints();
    Hints(const Hints&) = delete;
    Hints& operator=(const Hints&) = delete;

    // Makes the tooltip and its tools, once, for a loaded form with a window.
    void MakeIfPending();
    // A painted component moved, or was shown or hidden.
    void Moved(const Component& component);
    HWND Tooltip() const { return tooltip_; }

private:
    void Add(UINT flags, UINT_PTR id, RECT rect, const wchar_t* text);

    FormWindow& form_;
    HWND tooltip_ = nullptr;
    bool made_ = false;
};

}  // namespace tk::win32
