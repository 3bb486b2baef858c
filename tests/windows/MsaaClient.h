#pragma once
// A small MSAA client, as a screen reader is one: objects asked for through
// the accessibility library's own calls, children listed by it, texts as
// UTF-8. The library is loaded on first use, so a test can tell whether the
// program had loaded it before.
#include "toolkit/win32/Api.h"

#include <oleacc.h>

#include <string>
#include <utility>
#include <vector>

namespace msaa {

struct Library {
    decltype(&AccessibleObjectFromWindow) fromWindow = nullptr;
    decltype(&AccessibleChildren) children = nullptr;
    decltype(&AccessibleObjectFromEvent) fromEvent = nullptr;
    decltype(&WindowFromAccessibleObject) windowOf = nullptr;
};

inline const Library& Oleacc()
{
    static const Library library = [] {
        Library l;
        if (HMODULE oleacc = LoadLibraryW(L"oleacc.dll")) {
            auto find = [oleacc](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                    reinterpret_cast<void*>(GetProcAddress(oleacc, name)));
            };
            find(l.fromWindow, "AccessibleObjectFromWindow");
            find(l.children, "AccessibleChildren");
            find(l.fromEvent, "AccessibleObjectFromEvent");
            find(l.windowOf, "WindowFromAccessibleObject");
        }
        return l;
    }();
    return library;
}

// One counted reference.
class Ptr {
public:
    Ptr() = default;
    explicit Ptr(IAccessible* adopted) : p_(adopted) {}
    Ptr(const Ptr& other) : p_(other.p_)
    {
        if (p_ != nullptr)
            p_->AddRef();
    }
    Ptr& operator=(Ptr other)
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Ptr()
    {
        if (p_ != nullptr)
            p_->Release();
    }
    IAccessible* get() const { return p_; }
    IAccessible* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    IAccessible* p_ = nullptr;
};

inline std::string Utf8(const wchar_t* text, int length)
{
    if (text == nullptr || length <= 0)
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// A text the object answered, freed here; "" for none.
inline std::string Take(BSTR text)
{
    const std::string out = Utf8(text, text != nullptr ? static_cast<int>(SysStringLen(text)) : 0);
    SysFreeString(text);
    return out;
}

inline VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

inline Ptr FromDispatch(IDispatch* dispatch)
{
    void* object = nullptr;
    if (dispatch == nullptr)
        return {};
    dispatch->QueryInterface(__uuidof(IAccessible), &object);
    dispatch->Release();
    return Ptr(static_cast<IAccessible*>(object));
}

// An object, or one simple element of it, as a reader reads it.
struct Node {
    Ptr object;
    long child = CHILDID_SELF;
    std::string name, value, description, action;
    long role = 0;
    long state = 0;
    RECT location{};  // in screen pixels, right and bottom exclusive
    HWND hwnd = nullptr;
    bool Ok() const { return static_cast<bool>(object); }
};

inline Node Read(Ptr object, long child)
{
    Node n;
    n.object = std::move(object);
    n.child = child;
    if (!n.object)
        return n;
    const VARIANT id = Child(child);
    BSTR text = nullptr;
    n.object->get_accName(id, &text);
    n.name = Take(std::exchange(text, nullptr));
    n.object->get_accValue(id, &text);
    n.value = Take(std::exchange(text, nullptr));
    n.object->get_accDescription(id, &text);
    n.description = Take(std::exchange(text, nullptr));
    n.object->get_accDefaultAction(id, &text);
    n.action = Take(std::exchange(text, nullptr));
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(n.object->get_accRole(id, &v)) && v.vt == VT_I4)
        n.role = v.lVal;
    VariantClear(&v);
    if (SUCCEEDED(n.object->get_accState(id, &v)) && v.vt == VT_I4)
        n.state = v.lVal;
    VariantClear(&v);
    long x = 0, y = 0, w = 0, h = 0;
    if (SUCCEEDED(n.object->accLocation(&x, &y, &w, &h, id)))
        n.location = {x, y, x + w, y + h};
    if (Oleacc().windowOf != nullptr)
        Oleacc().windowOf(n.object.get(), &n.hwnd);
    return n;
}

// What a request answered with: a simple element of from, or an object.
inline Node Resolve(const Ptr& from, VARIANT& v)
{
    Node n;
    if (v.vt == VT_I4)
        n = Read(from, v.lVal);
    else if (v.vt == VT_DISPATCH)
        n = Read(FromDispatch(std::exchange(v.pdispVal, nullptr)), CHILDID_SELF);
    VariantClear(&v);
    return n;
}

inline std::vector<Node> ChildrenOf(const Ptr& parent)
{
    std::vector<Node> nodes;
    long count = 0;
    if (!parent || FAILED(parent->get_accChildCount(&count)) || count <= 0 || Oleacc().children == nullptr)
        return nodes;
    std::vector<VARIANT> got(static_cast<std::size_t>(count));
    long obtained = 0;
    if (FAILED(Oleacc().children(parent.get(), 0, count, got.data(), &obtained)))
        return nodes;
    for (long i = 0; i < obtained; ++i)
        nodes.push_back(Resolve(parent, got[static_cast<std::size_t>(i)]));
    return nodes;
}

inline Ptr ObjectOf(HWND hwnd, DWORD part)
{
    void* object = nullptr;
    if (hwnd == nullptr || Oleacc().fromWindow == nullptr ||
        FAILED(Oleacc().fromWindow(hwnd, part, __uuidof(IAccessible), &object)))
        return {};
    return Ptr(static_cast<IAccessible*>(object));
}

// A window's client area and what lies in it.
class Tree {
public:
    explicit Tree(HWND hwnd) : root_(ObjectOf(hwnd, static_cast<DWORD>(OBJID_CLIENT))) {}
    bool Ok() const { return static_cast<bool>(root_); }
    Node Root() const { return Read(root_, CHILDID_SELF); }
    std::vector<Node> Walk() const { return ChildrenOf(root_); }

    Node HitTest(long x, long y) const
    {
        VARIANT v;
        VariantInit(&v);
        if (root_->accHitTest(x, y, &v) != S_OK)
            return {};
        return Resolve(root_, v);
    }
    Node Navigate(const Node& from, long direction) const
    {
        VARIANT v;
        VariantInit(&v);
        if (!from.Ok() || from.object->accNavigate(direction, Child(from.child), &v) != S_OK)
            return {};
        return Resolve(from.object, v);
    }
    HRESULT DoDefaultAction(const Node& n) const { return n.object->accDoDefaultAction(Child(n.child)); }
    long StateOf(const Node& n) const { return Read(n.object, n.child).state; }

private:
    Ptr root_;
};

// The object an event names, as a reader asks for it when the event comes.
inline Node FromEvent(HWND hwnd, LONG object, LONG child)
{
    IAccessible* found = nullptr;
    VARIANT v;
    VariantInit(&v);
    if (Oleacc().fromEvent == nullptr ||
        FAILED(Oleacc().fromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &found, &v)))
        return {};
    Ptr held(found);
    return Resolve(held, v);
}

// One object kept past whatever it describes.
class Held {
public:
    Held(HWND hwnd, LONG part) : object_(ObjectOf(hwnd, static_cast<DWORD>(part))) {}
    bool Ok() const { return static_cast<bool>(object_); }
    std::string ChildName(long child) const { return Read(object_, child).name; }
    std::string Value() const { return Read(object_, CHILDID_SELF).value; }
    HRESULT NameResult(long child) const
    {
        BSTR text = nullptr;
        const HRESULT hr = object_->get_accName(Child(child), &text);
        SysFreeString(text);
        return hr;
    }

private:
    Ptr object_;
};

struct MenuItem {
    std::string name;
    std::string shortcut;  // accKeyboardShortcut
};

// The items of one group of a window's menu bar, by the group's name.
inline std::vector<MenuItem> MenuItems(HWND hwnd, const std::string& group)
{
    std::vector<MenuItem> items;
    for (const Node& g : ChildrenOf(ObjectOf(hwnd, static_cast<DWORD>(OBJID_MENU)))) {
        if (g.name != group)
            continue;
        std::vector<Node> under = g.child == CHILDID_SELF ? ChildrenOf(g.object) : std::vector<Node>{};
        if (under.size() == 1 && under[0].role == ROLE_SYSTEM_MENUPOPUP)
            under = ChildrenOf(under[0].object);
        for (const Node& item : under) {
            BSTR keys = nullptr;
            item.object->get_accKeyboardShortcut(Child(item.child), &keys);
            items.push_back({item.name, Take(keys)});
        }
    }
    return items;
}

inline std::string Describe(const std::vector<Node>& nodes)
{
    std::string out;
    for (const Node& n : nodes)
        out += "[\"" + n.name + "\" role " + std::to_string(n.role) + " state 0x" + [&] {
            char hex[16];
            wsprintfA(hex, "%lx", static_cast<unsigned long>(n.state));
            return std::string(hex);
        }() + "] ";
    return out.empty() ? "nothing" : out;
}

inline std::string Describe(const std::vector<MenuItem>& items)
{
    std::string out;
    for (const MenuItem& i : items)
        out += "[\"" + i.name + "\" \"" + i.shortcut + "\"] ";
    return out.empty() ? "no items" : out;
}

// The events the program's windows raise for readers, in order, while the
// log lives.
class EventLog {
public:
    struct Event {
        DWORD event;
        HWND hwnd;
        LONG object;
        LONG child;
    };

    EventLog()
    {
        Current() = this;
        hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &EventLog::Hook, GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT);
    }
    ~EventLog()
    {
        if (hook_ != nullptr)
            UnhookWinEvent(hook_);
        Current() = nullptr;
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // The first such event after the one at index after; -1 for none.
    int IndexOf(DWORD event, HWND hwnd, int after = -1) const
    {
        for (std::size_t i = static_cast<std::size_t>(after + 1); i < events_.size(); ++i)
            if (events_[i].event == event && events_[i].hwnd == hwnd)
                return static_cast<int>(i);
        return -1;
    }
    std::string Describe() const
    {
        std::string out;
        for (const Event& e : events_) {
            char line[64];
            wsprintfA(line, "%04lx@%p ", static_cast<unsigned long>(e.event), static_cast<void*>(e.hwnd));
            out += line;
        }
        return out;
    }

private:
    static EventLog*& Current()
    {
        static EventLog* current = nullptr;
        return current;
    }
    static void CALLBACK Hook(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
    {
        if (Current() != nullptr)
            Current()->events_.push_back({event, hwnd, object, child});
    }

    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Event> events_;
};

}  // namespace msaa
