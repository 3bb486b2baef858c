// What each window tells the X window manager about itself, beyond what Qt
// derives from the window flags: which functions the frame offers, that the
// secondary windows take no task-bar entry, and whose dialog a dialog is.
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/Platform.h"

namespace tk {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

bool HasAtom(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t wanted)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    bool found = false;
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            found = found || atoms[i] == wanted;
    }
    std::free(reply);
    return found;
}

// The Motif hints' layout and bits, as window managers read them.
struct MotifHints {
    std::uint32_t flags;
    std::uint32_t functions;
    std::uint32_t decorations;
    std::int32_t inputMode;
    std::uint32_t status;
};
enum : std::uint32_t {
    kHintsFunctions = 1u << 0,
    kHintsDecorations = 1u << 1,
    kFuncMove = 1u << 2,
    kFuncMinimize = 1u << 3,
    kFuncMaximize = 1u << 4,
    kFuncClose = 1u << 5,
    kDecorBorder = 1u << 1,
    kDecorTitle = 1u << 3,
    kDecorMenu = 1u << 4,
    kDecorMinimize = 1u << 5,
    kDecorMaximize = 1u << 6,
};

// Qt marks every titled window as resizable, with resize handles; the
// program's windows are all of fixed size, and offer exactly their border
// icons.
MotifHints HintsFor(const TFormProps& props)
{
    MotifHints h{kHintsFunctions | kHintsDecorations, kFuncMove | kFuncClose, kDecorBorder | kDecorTitle, 0, 0};
    if (props.borderStyle == TFormBorderStyle::bsSingle) {
        if (props.borderIcons & biSystemMenu)
            h.decorations |= kDecorMenu;
        if (props.borderIcons & biMinimize) {
            h.functions |= kFuncMinimize;
            h.decorations |= kDecorMinimize;
        }
        if (props.borderIcons & biMaximize) {
            h.functions |= kFuncMaximize;
            h.decorations |= kDecorMaximize;
        }
    }
    return h;
}

}  // namespace

void QtFormPeer::PrepareFrame()
{
    xcb_connection_t* c = XConnection();
    if (c == nullptr)
        return;  // no X server: nothing to tell
    const auto id = static_cast<xcb_window_t>(window->winId());

    const TFormProps& props = model.props;
    if (!model.isMain && props.borderStyle == TFormBorderStyle::bsDialog && Application != nullptr) {
        // A dialog belongs to the main window itself, not to Qt's hidden
        // group leader: window managers then minimise and restore the two
        // together and keep the dialog above its owner.
        if (TForm* main = Application->MainForm()) {
            QWidget* owner = PeerOf(main->Model()).window;
            owner->winId();
            window->windowHandle()->setTransientParent(owner->windowHandle());
        }
    }

    const MotifHints hints = HintsFor(props);
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, &hints);

    // Only the main window has a task-bar entry. The window manager clears the
    // state of a withdrawn window, so it is set again before each showing; Qt
    // adds its own states to it.
    if (!model.isMain && !window->isVisible()) {
        const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
        const xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
        if (!HasAtom(c, id, state, skip))
            xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    }
    xcb_flush(c);
}

}  // namespace tk
