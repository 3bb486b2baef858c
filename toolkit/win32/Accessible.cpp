#include "toolkit/win32/Accessible.h"

#include <oleacc.h>

#include <string>
#include <utility>
#include <vector>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/Gdi.h"

namespace tk::win32 {

namespace {

// Posted to a form to run the default action a reader asked for, from the
// event loop: a sponsor's action runs a modal dialog, and the reader's call
// must not wait for it to close. The component goes by its id, so one that
// went in between is simply not found.
constexpr UINT kRunDefaultAction = WM_APP + 0x20;

// ------------------------------------------------------- the system's side

// The accessibility library and the automation library's strings, loaded
// once, on the first request of a reader.
struct AccessLibraries {
    LPFNLRESULTFROMOBJECT lresultFromObject = nullptr;
    LPFNCREATESTDACCESSIBLEOBJECT createStdAccessibleObject = nullptr;
    LPFNACCESSIBLEOBJECTFROMWINDOW accessibleObjectFromWindow = nullptr;
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
    bool Loaded() const
    {
        return lresultFromObject != nullptr && createStdAccessibleObject != nullptr &&
               accessibleObjectFromWindow != nullptr && sysAllocStringLen != nullptr;
    }
};

template <class Fn>
void Find(HMODULE library, const char* name, Fn& fn)
{
    if (library != nullptr)
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const AccessLibraries& Libraries()
{
    static const AccessLibraries libraries = [] {
        AccessLibraries l;
        HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
        Find(oleacc, "LresultFromObject", l.lresultFromObject);
        Find(oleacc, "CreateStdAccessibleObject", l.createStdAccessibleObject);
        Find(oleacc, "AccessibleObjectFromWindow", l.accessibleObjectFromWindow);
        Find(LoadSystemLibrary(L"oleaut32.dll"), "SysAllocStringLen", l.sysAllocStringLen);
        return l;
    }();
    return libraries;
}

HRESULT Text(const std::wstring& text, BSTR* out)
{
    if (out == nullptr)
        return E_INVALIDARG;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = Libraries().sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void SetLong(VARIANT* v, long value)
{
    v->vt = VT_I4;
    v->lVal = value;
}

void SetDispatch(VARIANT* v, IDispatch* object)
{
    v->vt = VT_DISPATCH;
    v->pdispVal = object;
}

// The standard object the system would have made for one of a window's parts.
IAccessible* StandardObject(HWND hwnd, LONG part)
{
    void* made = nullptr;
    if (hwnd == nullptr || FAILED(Libraries().createStdAccessibleObject(hwnd, part, __uuidof(IAccessible), &made)))
        return nullptr;
    return static_cast<IAccessible*>(made);
}

// What a window answers for one of its parts, through WM_GETOBJECT.
IDispatch* ObjectOfWindow(HWND hwnd, DWORD part)
{
    void* got = nullptr;
    if (hwnd == nullptr || FAILED(Libraries().accessibleObjectFromWindow(hwnd, part, __uuidof(IDispatch), &got)))
        return nullptr;
    return static_cast<IDispatch*>(got);
}

// ------------------------------------------------------- the model's side

// What a reader is told of one component.
struct Facts {
    long role = ROLE_SYSTEM_CLIENT;
    std::wstring name;
    std::wstring value;
    std::wstring description;
    std::wstring action;  // the default action's name; empty for none
    long state = 0;
};

bool IsLink(const ControlModel& c)
{
    return c.kind == ControlKind::Label && static_cast<bool>(c.onClick);
}

std::wstring LinesOf(const std::vector<std::string>& lines)
{
    // Lines as the system's own text boxes give their value: CR LF between.
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += Wide(lines[i]);
    }
    return text;
}

Facts FactsOf(const ControlModel& c)
{
    Facts f;
    f.name = Wide(AccessibleName(c));
    if (c.HasOwnHint())
        f.description = Wide(c.props.hint);
    const bool takesInput = TakesInput(c.Form());
    switch (c.kind) {
        case ControlKind::Label:
            if (IsLink(c)) {
                f.role = ROLE_SYSTEM_LINK;
                f.action = L"Jump";
                f.state |= STATE_SYSTEM_LINKED;
            } else {
                f.role = ROLE_SYSTEM_STATICTEXT;
            }
            break;
        case ControlKind::ShadowLabel: f.role = ROLE_SYSTEM_STATICTEXT; break;
        case ControlKind::Image:
            f.role = ROLE_SYSTEM_GRAPHIC;
            // A picture with no name of its own is decoration: there for the
            // pointer and the place, passed over by readers.
            if (f.name.empty())
                f.state |= STATE_SYSTEM_INVISIBLE;
            break;
        case ControlKind::Memo:
            f.role = ROLE_SYSTEM_TEXT;
            f.value = LinesOf(static_cast<const MemoModel&>(c).lines);
            if (static_cast<const MemoModel&>(c).readOnly)
                f.state |= STATE_SYSTEM_READONLY;
            break;
        case ControlKind::Panel:
            f.role = ROLE_SYSTEM_TEXT;
            f.value = LinesOf(static_cast<const PanelModel&>(c).lines);
            f.state |= STATE_SYSTEM_READONLY;
            break;
        case ControlKind::Button:
            f.role = ROLE_SYSTEM_PUSHBUTTON;
            f.action = L"Press";
            if (static_cast<const ButtonModel&>(c).isDefault)
                f.state |= STATE_SYSTEM_DEFAULT;
            break;
        case ControlKind::Bevel: break;
    }
    if (!c.visible)
        f.state |= STATE_SYSTEM_INVISIBLE;
    // What a click would not reach now, a reader cannot press either.
    if (!f.action.empty() && !takesInput)
        f.state |= STATE_SYSTEM_UNAVAILABLE;
    if (c.TakesFocus()) {
        f.state |= STATE_SYSTEM_FOCUSABLE;
        HWND own = PeerOf(c).Hwnd();
        if (own != nullptr && GetFocus() == own)
            f.state |= STATE_SYSTEM_FOCUSED;
    }
    return f;
}

// Asks the component's form to run its default action from the event loop.
HRESULT RequestDefaultAction(const ControlModel& c)
{
    const Facts f = FactsOf(c);
    if (f.action.empty())
        return DISP_E_MEMBERNOTFOUND;
    HWND form = PeerOf(c.Form()).Hwnd();
    if ((f.state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE)) != 0 || form == nullptr)
        return E_FAIL;
    return PostMessageW(form, kRunDefaultAction, static_cast<WPARAM>(PeerOf(c).Id()), 0) ? S_OK : E_FAIL;
}

void RunDefaultAction(FormModel& form, int id)
{
    for (ControlModel* c : form.controls) {
        if (PeerOf(*c).Id() != id)
            continue;
        // The model refuses it if a modal run has begun since it was asked.
        if (c->kind == ControlKind::Button)
            static_cast<ButtonModel*>(c)->Press();
        else if (IsLink(*c))
            c->UserClick();
        return;
    }
}

HRESULT Location(const ControlModel& c, long* x, long* y, long* w, long* h)
{
    if (x == nullptr || y == nullptr || w == nullptr || h == nullptr)
        return E_INVALIDARG;
    RECT r = PeerOf(c).Rect();
    HWND form = PeerOf(c.Form()).Hwnd();
    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *x = r.left;
    *y = r.top;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
    return S_OK;
}

}  // namespace

// ------------------------------------------------------------ the objects

// An IAccessible of the program's own, counted by its references. Its
// automation side (IDispatch) is not offered: readers call the interface
// directly.
class AccessObject : public IAccessible, public IOleWindow {
public:
    virtual ~AccessObject()
    {
        if (standard_ != nullptr)
            standard_->Release();
    }

    // The window or the component behind it has gone: nothing of it is
    // reached from here again.
    void Disconnect()
    {
        connected_ = false;
        if (standard_ != nullptr)
            std::exchange(standard_, nullptr)->Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Readers find the window an object belongs to through this.
        if (iid == __uuidof(IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override
    {
        if (hwnd == nullptr)
            return E_INVALIDARG;
        *hwnd = Gone() ? nullptr : Hwnd();
        return *hwnd != nullptr ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count != nullptr)
            *count = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // Nothing the components hold is selected, set or documented elsewhere.
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (selection != nullptr)
            selection->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override
    {
        if (help != nullptr)
            *help = nullptr;
        return Gone() ? RPC_E_DISCONNECTED : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        if (file != nullptr)
            *file = nullptr;
        if (topic != nullptr)
            *topic = 0;
        return Gone() ? RPC_E_DISCONNECTED : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override
    {
        if (keys != nullptr)
            *keys = nullptr;
        return Gone() ? RPC_E_DISCONNECTED : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return Gone() ? RPC_E_DISCONNECTED : S_FALSE; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

protected:
    explicit AccessObject(IAccessible* standard) : standard_(standard) {}
    bool Gone() const { return !connected_ || Hwnd() == nullptr; }
    // The window the object describes; asked only while connected.
    virtual HWND Hwnd() const = 0;

    // The system's standard object for the same window, for what it already
    // answers well; null once disconnected.
    IAccessible* standard_ = nullptr;

private:
    ULONG references_ = 1;
    bool connected_ = true;
};

namespace {

// The part of a request that names the object itself or one of its
// children; false for a request that names neither.
bool ChildOf(const VARIANT& v, long& child)
{
    if (v.vt != VT_I4)
        return false;
    child = v.lVal;
    return true;
}


// The client area of a form: its children are the components, in the order
// they were made (bevels, only frames, are not among them). Painted
// components are its simple elements; a component with its own window is
// that window's object.
class FormAccessible final : public AccessObject {
public:
    FormAccessible(FormWindow& form, IAccessible* standard) : AccessObject(standard), form_(&form) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        return standard_->get_accParent(parent);
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (count == nullptr)
            return E_INVALIDARG;
        *count = static_cast<long>(Children().size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (child == nullptr)
            return E_INVALIDARG;
        *child = nullptr;
        long index = 0;
        const ControlModel* c = nullptr;
        if (!ChildOf(id, index) || (c = At(index)) == nullptr)
            return E_INVALIDARG;
        HWND own = PeerOf(*c).Hwnd();
        if (own == nullptr)
            return S_FALSE;  // a simple element, answered here
        *child = ObjectOfWindow(own, static_cast<DWORD>(OBJID_CLIENT));
        return *child != nullptr ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override
    {
        return TextOf(id, name, &IAccessible::get_accName, &Facts::name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override
    {
        return TextOf(id, value, &IAccessible::get_accValue, &Facts::value);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override
    {
        return TextOf(id, action, &IAccessible::get_accDefaultAction, &Facts::action);
    }

    // The window says what it is for: a dialog's the components declared to
    // describe it.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override
    {
        return Ask(
            id, [&] { return Text(Wide(AccessibleDescription(form_->Model())), description); },
            [&](const ControlModel& c) { return Text(FactsOf(c).description, description); });
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override
    {
        if (role == nullptr)
            return E_INVALIDARG;
        return Ask(
            id,
            [&] {
                // A dialog's client area is a dialog to readers, as the
                // system's own dialogs' are.
                const bool dialog = form_->Model().props.borderStyle == TFormBorderStyle::bsDialog;
                SetLong(role, dialog ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT);
                return S_OK;
            },
            [&](const ControlModel& c) {
                SetLong(role, FactsOf(c).role);
                return S_OK;
            });
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override
    {
        if (state == nullptr)
            return E_INVALIDARG;
        return Ask(
            id, [&] { return standard_->get_accState(id, state); },
            [&](const ControlModel& c) {
                SetLong(state, FactsOf(c).state);
                return S_OK;
            });
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (focus == nullptr)
            return E_INVALIDARG;
        focus->vt = VT_EMPTY;
        HWND focused = GetFocus();
        if (focused == form_->Hwnd()) {
            SetLong(focus, CHILDID_SELF);
            return S_OK;
        }
        const Component* c = form_->ComponentOf(focused);
        if (c == nullptr)
            return S_FALSE;
        if (IDispatch* object = ObjectOfWindow(focused, static_cast<DWORD>(OBJID_CLIENT))) {
            SetDispatch(focus, object);
            return S_OK;
        }
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT id) override
    {
        return Ask(
            id, [&] { return standard_->accLocation(x, y, w, h, id); },
            [&](const ControlModel& c) { return Location(c, x, y, w, h); });
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        long from = 0;
        if (end == nullptr || !ChildOf(start, from))
            return E_INVALIDARG;
        end->vt = VT_EMPTY;
        const long count = static_cast<long>(Children().size());
        long to = 0;
        switch (direction) {
            case NAVDIR_FIRSTCHILD: to = from == CHILDID_SELF ? 1 : 0; break;
            case NAVDIR_LASTCHILD: to = from == CHILDID_SELF ? count : 0; break;
            case NAVDIR_NEXT: to = from == CHILDID_SELF ? 0 : from + 1; break;
            case NAVDIR_PREVIOUS: to = from == CHILDID_SELF ? 0 : from - 1; break;
            default:
                // Among the windows, the form is the system's to navigate.
                if (from == CHILDID_SELF)
                    return standard_->accNavigate(direction, start, end);
                return S_FALSE;
        }
        if (to < 1 || to > count)
            return S_FALSE;
        return ChildVariant(to, end);
    }

    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (at == nullptr)
            return E_INVALIDARG;
        at->vt = VT_EMPTY;
        POINT p{x, y};
        RECT client;
        GetClientRect(form_->Hwnd(), &client);
        ScreenToClient(form_->Hwnd(), &p);
        if (!PtInRect(&client, p))
            return S_FALSE;
        // The topmost component there that a reader is shown.
        const std::vector<ControlModel*> children = Children();
        for (long i = static_cast<long>(children.size()); i >= 1; --i) {
            const ControlModel& c = *children[static_cast<std::size_t>(i - 1)];
            const RECT r = PeerOf(c).Rect();
            if ((FactsOf(c).state & STATE_SYSTEM_INVISIBLE) == 0 && PtInRect(&r, p))
                return ChildVariant(i, at);
        }
        SetLong(at, CHILDID_SELF);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override
    {
        return Ask(
            id, [] { return DISP_E_MEMBERNOTFOUND; }, [](const ControlModel& c) { return RequestDefaultAction(c); });
    }

protected:
    HWND Hwnd() const override { return form_->Hwnd(); }

private:
    std::vector<ControlModel*> Children() const
    {
        std::vector<ControlModel*> children;
        for (ControlModel* c : form_->Model().controls)
            if (c->kind != ControlKind::Bevel)
                children.push_back(c);
        return children;
    }

    const ControlModel* At(long index) const
    {
        const std::vector<ControlModel*> children = Children();
        if (index < 1 || index > static_cast<long>(children.size()))
            return nullptr;
        return children[static_cast<std::size_t>(index - 1)];
    }

    // A child as navigation and hit testing give it: its window's object,
    // or its number among the simple elements.
    HRESULT ChildVariant(long index, VARIANT* out) const
    {
        HWND own = PeerOf(*At(index)).Hwnd();
        if (own != nullptr) {
            if (IDispatch* object = ObjectOfWindow(own, static_cast<DWORD>(OBJID_CLIENT))) {
                SetDispatch(out, object);
                return S_OK;
            }
        }
        SetLong(out, index);
        return S_OK;
    }

    // A request about the object itself, answered by self(), or about one
    // of its children, answered by child() from the component.
    template <class Self, class Child>
    HRESULT Ask(VARIANT id, Self self, Child child) const
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        long index = 0;
        if (!ChildOf(id, index))
            return E_INVALIDARG;
        if (index == CHILDID_SELF)
            return self();
        const ControlModel* c = At(index);
        return c != nullptr ? child(*c) : E_INVALIDARG;
    }

    // A text of the component's facts, or the standard object's of the
    // client area itself.
    HRESULT TextOf(VARIANT id, BSTR* out, HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*),
                   std::wstring Facts::*field) const
    {
        return Ask(
            id, [&] { return (standard_->*standard)(id, out); },
            [&](const ControlModel& c) { return Text(FactsOf(c).*field, out); });
    }

    FormWindow* form_;
};

// A component with a window of its own: what it is comes from the model;
// where it is, and its parts, from the system's standard object. Its parent
// is its form's client area.
class ComponentAccessible final : public AccessObject {
public:
    ComponentAccessible(Component& component, IAccessible* standard)
        : AccessObject(standard), component_(&component)
    {
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (parent == nullptr)
            return E_INVALIDARG;
        *parent = ObjectOfWindow(component_->Form().Hwnd(), static_cast<DWORD>(OBJID_CLIENT));
        return *parent != nullptr ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accChild(id, child);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override
    {
        return Own(id, name, &IAccessible::get_accName, &Facts::name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override
    {
        return Own(id, value, &IAccessible::get_accValue, &Facts::value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override
    {
        return Own(id, description, &IAccessible::get_accDescription, &Facts::description);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override
    {
        return Own(id, action, &IAccessible::get_accDefaultAction, &Facts::action);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        long index = 0;
        if (!ChildOf(id, index) || index != CHILDID_SELF)
            return standard_->get_accRole(id, role);
        if (role == nullptr)
            return E_INVALIDARG;
        SetLong(role, FactsOf(component_->Model()).role);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        const HRESULT hr = standard_->get_accState(id, state);
        long index = 0;
        if (FAILED(hr) || !ChildOf(id, index) || index != CHILDID_SELF || state->vt != VT_I4)
            return hr;
        // The window's own states (focus, visibility) with the model's.
        state->lVal |= FactsOf(component_->Model()).state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT id) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accLocation(x, y, w, h, id);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accHitTest(x, y, at);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        long index = 0;
        if (!ChildOf(id, index) || index != CHILDID_SELF)
            return E_INVALIDARG;
        return RequestDefaultAction(component_->Model());
    }

protected:
    HWND Hwnd() const override { return component_->Hwnd(); }

private:
    HRESULT Own(VARIANT id, BSTR* out, HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*),
                std::wstring Facts::*field)
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        long index = 0;
        if (!ChildOf(id, index) || index != CHILDID_SELF)
            return (standard_->*standard)(id, out);
        return Text(FactsOf(component_->Model()).*field, out);
    }

    Component* component_;
};

// Hands the object to the reader that asked, making it on the first request.
template <class Make>
bool Answer(AccessObject*& object, WPARAM wp, LPARAM lp, LRESULT& result, Make make)
{
    if (static_cast<LONG>(lp) != OBJID_CLIENT || !Libraries().Loaded())
        return false;
    if (object == nullptr)
        object = make();
    if (object == nullptr)
        return false;
    result = Libraries().lresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(object));
    return true;
}

}  // namespace

// ------------------------------------------------------------- the links

AccessLink::~AccessLink()
{
    Disconnect();
}

void AccessLink::Disconnect()
{
    if (object_ == nullptr)
        return;
    object_->Disconnect();
    std::exchange(object_, nullptr)->Release();
}

bool AccessLink::FormMessage(FormWindow& form, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    switch (msg) {
        case WM_GETOBJECT:
            return Answer(object_, wp, lp, result, [&]() -> AccessObject* {
                IAccessible* standard = StandardObject(form.Hwnd(), OBJID_CLIENT);
                return standard != nullptr ? new FormAccessible(form, standard) : nullptr;
            });
        case kRunDefaultAction:
            RunDefaultAction(form.Model(), static_cast<int>(wp));
            result = 0;
            return true;
        case WM_NCDESTROY: Disconnect(); return false;
        default: return false;
    }
}

bool AccessLink::ComponentMessage(Component& component, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    if (msg == WM_NCDESTROY) {
        Disconnect();
        return false;
    }
    if (msg != WM_GETOBJECT)
        return false;
    return Answer(object_, wp, lp, result, [&]() -> AccessObject* {
        IAccessible* standard = StandardObject(component.Hwnd(), OBJID_CLIENT);
        return standard != nullptr ? new ComponentAccessible(component, standard) : nullptr;
    });
}

// ----------------------------------------------------------------- events

void AnnounceShown(const FormWindow& form)
{
    HWND hwnd = form.Hwnd();
    if (hwnd == nullptr)
        return;
    if (form.Model().props.borderStyle == TFormBorderStyle::bsDialog)
        NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, hwnd, OBJID_WINDOW, CHILDID_SELF);
    // The focus moved while the window was coming up, before the reader
    // knew of it; it is told again now that the window is there.
    HWND focus = GetFocus();
    if (focus != nullptr && (focus == hwnd || IsChild(hwnd, focus)))
        NotifyWinEvent(EVENT_OBJECT_FOCUS, focus, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceHidden(const FormWindow& form)
{
    if (form.Hwnd() != nullptr && form.Model().props.borderStyle == TFormBorderStyle::bsDialog)
        NotifyWinEvent(EVENT_SYSTEM_DIALOGEND, form.Hwnd(), OBJID_WINDOW, CHILDID_SELF);
}

}  // namespace tk::win32
