#pragma once
// What screen readers find in a form on Windows, through MSAA. The form
// paints its labels and pictures, so they have no window for the system to
// describe: the form's client area answers WM_GETOBJECT with an object of the
// program's own whose children are its components, told from the component
// model (name, role, value, state, default action). The components with a
// window of their own (text boxes, buttons, the scrolling panel) answer for
// themselves the same way, leaving what the system's standard object already
// does well (place, parent, focus) to it.
//
// The accessibility library is loaded when a reader first asks for an
// object, never with the program: most runs have no reader.
#include "toolkit/win32/Api.h"

#include "toolkit/Model.h"

namespace tk::win32 {

class AccessObject;
class Component;
class FormWindow;

// The object a window has handed out to readers, kept so each request gets
// the same one. A reader may hold it longer than the window lives: when the
// window or its component goes, the object is cut off and answers every
// call as disconnected.
class AccessLink {
public:
    AccessLink() = default;
    ~AccessLink();
    AccessLink(const AccessLink&) = delete;
    AccessLink& operator=(const AccessLink&) = delete;

    // The form's messages for readers: WM_GETOBJECT for its client area and
    // the default actions they asked for. True when the message was one.
    bool FormMessage(FormWindow& form, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // WM_GETOBJECT for a component's own window.
    bool ComponentMessage(Component& component, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    void Disconnect();

private:
    AccessObject* object_ = nullptr;
};

// Tells readers a form came on screen: a dialog's start, then the component
// that has the focus in it, so the reader speaks it once it knows the
// dialog. And that a dialog has gone.
void AnnounceShown(const FormWindow& form);
void AnnounceHidden(const FormWindow& form);

}  // namespace tk::win32
