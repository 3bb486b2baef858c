#pragma once
// The one bridge from a window handle to the C++ object behind it, in the
// shape of LearnWin32's BaseWindow: the object travels in the creation
// parameters, is kept in the window's GWLP_USERDATA from WM_NCCREATE on, and
// one static procedure hands every message to the object's HandleMessage.
// A control of the system's own classes can be bound the same way after it
// is made (subclassed): its own procedure then does what the object leaves.
#include "toolkit/win32/Api.h"

namespace tk::win32 {

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Hwnd() const { return hwnd_; }

    // Where and how a window is made.
    struct Params {
        const wchar_t* windowClass = L"";
        const wchar_t* title = L"";
        DWORD style = 0;
        DWORD exStyle = 0;
        RECT box{};
        HWND parent = nullptr;
        HMENU menuOrId = nullptr;
        UINT classStyle = 0;  // the program's own classes: their CS_ styles
    };

protected:
    // Makes a window of one of the program's own classes (registered once,
    // with the bridge's procedure), bound to this object from its first
    // message.
    bool Create(const Params& params);
    // Makes a window of a system class; with bind, its messages come through
    // HandleMessage first, else they are the class's alone.
    bool CreateSystem(const Params& params, bool bind);
    // Destroys the window while the object is whole, so that its last
    // messages still reach the kind that made it.
    void Destroy();

    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }
    // What the window's class does with a message: the system's default
    // handling, or a subclassed control's own procedure.
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
    WNDPROC base_ = nullptr;
};

}  // namespace tk::win32
