#pragma once
// A component's side on Win32, whatever its kind: its place in its form's
// client area, its font, and what the form asks of it. Labels, shadowed
// labels, pictures and bevels are painted by their form and have no window
// (Painted); memos, bitmap buttons and the scrolling panel are child windows
// (Windowed). Each kind is one small class in a source of its own.
#include "toolkit/win32/Api.h"

#include "toolkit/Model.h"
#include "toolkit/win32/Accessible.h"
#include "toolkit/win32/Window.h"

namespace tk::win32 {

class FormWindow;

class Component : public ControlPeer {
public:
    explicit Component(ControlModel& model);

    ControlModel& Model() const { return model_; }
    FormWindow& Form() const;
    // The model's box, in the form's client pixels.
    RECT Rect() const;
    HFONT Font() const;
    // The child-window or tooltip id, unique in the form.
    int Id() const { return id_; }

    // The component's own window, or null for the kinds the form paints.
    virtual HWND Hwnd() const { return nullptr; }
    virtual bool IsPainted() const { return false; }
    // The form's window has been made: a windowed kind makes its own in it.
    virtual void FormWindowMade() {}
    // The form's window came on screen or was restored (true), or was hidden
    // or minimised (false).
    virtual void FormShown(bool /*shown*/) {}
    // Painted kinds: draws the component into its form's client area.
    virtual void Paint(HDC /*dc*/) const {}
    // A notification the component's window sent its parent (WM_COMMAND,
    // WM_DRAWITEM, WM_CTLCOLOR...): true when the kind dealt with it.
    virtual bool Notify(UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/, LRESULT& /*result*/) { return false; }

protected:
    ControlModel& model_;

private:
    int id_;
};

class Painted : public Component {
public:
    explicit Painted(ControlModel& model);
    ~Painted() override;
    bool IsPainted() const override { return true; }
    void BoundsChanged() override;
    void VisibleChanged() override;
    void CaptionChanged() override;

private:
    // Repaints what the component covered and covers now.
    void Refresh();
    RECT shown_{};
};

class Windowed : public Component, protected Window {
public:
    using Component::Component;
    HWND Hwnd() const override { return Window::Hwnd(); }
    void BoundsChanged() override;
    void VisibleChanged() override;
    void FormWindowMade() override;

protected:
    // Makes the component's window in its form's.
    virtual void Make() = 0;
    // Made now if the form's window is there already (a kind's constructor
    // calls it last, once the kind is whole).
    void MakeIfFormHasWindow();
    // Where the window goes, with the styles every child window has.
    Params ChildParams(const wchar_t* windowClass, DWORD style) const;
    // Gives the new window its font and puts it below those made before it,
    // as a dialog's controls lie, so Tab visits them in their declared order
    // (which is the tab order).
    void Made();
    // Answers screen readers' requests of the window; each kind passes on
    // here what it leaves to the window's class.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    AccessLink access_;
};

// The component behind a model, on this back end.
inline Component& PeerOf(const ControlModel& model)
{
    return static_cast<Component&>(*model.peer);
}

// What the scrolling panel painted last, as an offset (for tests).
int ShownOffset(const ControlModel& panel);

}  // namespace tk::win32
