#include "toolkit/win32/FormWindow.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/Loop.h"
#include "toolkit/win32/Menus.h"

namespace tk::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"ZelloryForm";
// The timer that runs the work waiting for the window to settle (see
// WhenSettled): a timer comes after input and painting.
constexpr UINT_PTR kSettledTimer = 1;

struct AppIcons {
    HICON large = nullptr;  // shared, not owned
    HICON small = nullptr;
};
AppIcons& Icons()
{
    static AppIcons icons;
    return icons;
}

DWORD StyleFor(const TFormProps& props)
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (props.borderStyle == TFormBorderStyle::bsDialog)
        return style | WS_SYSMENU | DS_MODALFRAME;
    if (props.borderIcons & biSystemMenu)
        style |= WS_SYSMENU;
    if (props.borderIcons & biMinimize)
        style |= WS_MINIMIZEBOX;
    if (props.borderIcons & biMaximize)
        style |= WS_MAXIMIZEBOX;
    return style;
}

DWORD ExStyleFor(const TFormProps& props)
{
    DWORD ex = 0;
    if (props.borderStyle == TFormBorderStyle::bsDialog)
        ex |= WS_EX_DLGMODALFRAME;
    if (props.formStyle == TFormStyle::fsStayOnTop)
        ex |= WS_EX_TOPMOST;
    return ex;
}

// The bitmap faces have strikes for the design's density only; a scaled
// window takes the outline faces of the same design that every Windows has.
const char* FaceFor(const char* name, bool scaled)
{
    if (!scaled)
        return name;
    if (std::strcmp(name, "MS Sans Serif") == 0)
        return "Microsoft Sans Serif";
    if (std::strcmp(name, "Courier") == 0)
        return "Courier New";
    return name;
}

POINT PointOf(LPARAM lp)
{
    return {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

}  // namespace

FormWindow::FormWindow(FormModel& model) : model_(model), hints_(*this) {}

FormWindow::~FormWindow()
{
    Destroy();
    if (menu_ != nullptr)
        DestroyMenu(menu_);  // the form never had a window
}

FormWindow* FormWindow::Of(HWND root)
{
    if (root == nullptr || Application == nullptr)
        return nullptr;
    for (TForm* f : Application->Forms())
        if (PeerOf(f->Model()).Hwnd() == root)
            return &PeerOf(f->Model());
    return nullptr;
}

// ------------------------------------------------------------ the window

void FormWindow::PropsApplied()
{
    background_.reset(CreateSolidBrush(ToColorRef(model_.props.color)));
}

void FormWindow::LayoutChanged()
{
    if (Hwnd() == nullptr)
        return;
    if (GetMenu(Hwnd()) != menu_)
        SetMenu(Hwnd(), menu_);
    FitClient();
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

void FormWindow::CaptionChanged()
{
    if (Hwnd() != nullptr)
        SetWindowTextW(Hwnd(), Wide(model_.caption).c_str());
}

// A form whose window is not made yet has the place and size it will be made
// with.
TBounds FormWindow::Frame() const
{
    if (Hwnd() == nullptr)
        return {model_.props.left, model_.props.top, 0, 0};
    RECT rc{};
    GetWindowRect(Hwnd(), &rc);
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

TSize FormWindow::ClientSize() const
{
    if (Hwnd() == nullptr) {
        const TSize design = model_.ClientDesignSize();
        return {model_.Scaled(design.width), model_.Scaled(design.height)};
    }
    RECT rc{};
    GetClientRect(Hwnd(), &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

bool FormWindow::Shown() const
{
    return Hwnd() != nullptr && IsWindowVisible(Hwnd());
}

TWindowHandle FormWindow::Handle()
{
    return reinterpret_cast<TWindowHandle>(EnsureWindow());
}

HWND FormWindow::EnsureWindow()
{
    if (Hwnd() != nullptr)
        return Hwnd();
    // Every window after the first belongs to the main window: no task-bar
    // entry of its own, minimised with it.
    HWND owner = nullptr;
    if (!model_.isMain && Application != nullptr && Application->MainForm() != nullptr)
        owner = PeerOf(Application->MainForm()->Model()).EnsureWindow();
    const TFormProps& props = model_.props;
    const std::wstring title = Wide(model_.caption);
    // Made with the frame its client area needs, so it seldom has to move.
    const TSize client = ClientSize();
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, StyleFor(props), menu_ != nullptr, ExStyleFor(props));
    OffsetRect(&frame, props.left - frame.left, props.top - frame.top);
    Params params;
    params.windowClass = kFormClass;
    params.title = title.c_str();
    params.style = StyleFor(props);
    params.exStyle = ExStyleFor(props);
    params.box = frame;
    params.parent = owner;
    params.menuOrId = menu_;
    if (!Create(params))
        return nullptr;
    SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(props.font)), FALSE);
    ApplyIcons();
    FitClient();
    for (ControlModel* c : model_.controls)
        PeerOf(*c).FormWindowMade();
    return Hwnd();
}

void FormWindow::SetIcons(HICON large, HICON small)
{
    Icons() = {large, small};
}

void FormWindow::ApplyIcons()
{
    // A dialog frame shows no icon.
    if (Hwnd() == nullptr || model_.props.borderStyle == TFormBorderStyle::bsDialog)
        return;
    SendMessageW(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icons().large));
    SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icons().small));
}

void FormWindow::FitClient()
{
    const TSize design = model_.ClientDesignSize();
    const int w = model_.Scaled(design.width);
    const int h = model_.Scaled(design.height);
    // The frame grows by what the client area lacks; a menu bar that wraps
    // onto a second row takes more than one step. Nothing is moved when the
    // client area has its size already: every move of a window is a round
    // trip to the window system.
    for (int i = 0; i < 3; ++i) {
        RECT client;
        GetClientRect(Hwnd(), &client);
        const int dw = w - (client.right - client.left);
        const int dh = h - (client.bottom - client.top);
        if (dw == 0 && dh == 0)
            break;
        RECT frame;
        GetWindowRect(Hwnd(), &frame);
        SetWindowPos(Hwnd(), nullptr, 0, 0, frame.right - frame.left + dw, frame.bottom - frame.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

HFONT FormWindow::FontFor(const TFont& font)
{
    const double scale = model_.fontScale;
    const int height = static_cast<int>(std::lround(font.height * scale));
    for (const CachedFont& c : fonts_)
        if (c.name == font.name && c.height == height && c.style == font.style && c.charset == font.charset)
            return c.font.get();
    const std::wstring face = Wide(FaceFor(font.name, scale != 1.0));
    HFONT made = CreateFontW(height, 0, 0, 0, (font.style & fsBold) ? FW_BOLD : FW_NORMAL, (font.style & fsItalic) != 0,
                             (font.style & fsUnderline) != 0, FALSE, static_cast<BYTE>(font.charset),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             face.c_str());
    fonts_.push_back({font.name, height, font.style, font.charset, GdiObject<HFONT>(made)});
    return made;
}

// ------------------------------------------------------- showing, modality

void FormWindow::Show()
{
    HWND w = EnsureWindow();
    if (w == nullptr)
        return;
    ShowWindow(w, IsIconic(w) ? SW_RESTORE : SW_SHOW);
    BringWindowToTop(w);
    SetForegroundWindow(w);
    HWND focus = GetFocus();
    if (focus == nullptr || (focus != w && !IsChild(w, focus)))
        FocusFirst();
    AnnounceShown(*this);
}

void FormWindow::Hide()
{
    if (Hwnd() == nullptr || !IsWindowVisible(Hwnd()))
        return;
    ShowWindow(Hwnd(), SW_HIDE);
    AnnounceHidden(*this);
}

void FormWindow::FocusFirst()
{
    for (ControlModel* c : model_.TabOrder()) {
        HWND own = PeerOf(*c).Hwnd();
        if (own != nullptr && c->visible && IsWindowEnabled(own)) {
            SetFocus(own);
            return;
        }
    }
    if (Hwnd() != nullptr)
        SetFocus(Hwnd());
}

void FormWindow::RunModal()
{
    if (EnsureWindow() == nullptr)
        return;
    modalDone_ = false;
    // The other windows take no input while this one runs.
    for (TForm* f : Application->Forms()) {
        HWND other = PeerOf(f->Model()).Hwnd();
        if (other != nullptr && other != Hwnd() && IsWindowVisible(other) && IsWindowEnabled(other)) {
            EnableWindow(other, FALSE);
            disabled_.push_back(other);
        }
    }
    Show();
    MSG msg{};
    if (!RunLoop(modalDone_, msg)) {
        // The program is ending: leave the quit for the outer loop.
        PostQuitMessage(static_cast<int>(msg.wParam));
    }
}

void FormWindow::EndModal()
{
    modalDone_ = true;
    // The owner comes back before this window goes, or Windows would hand the
    // activation to some other program's window.
    for (HWND w : std::exchange(disabled_, {}))
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    Hide();
}

void FormWindow::RequestClose()
{
    if (Hwnd() != nullptr)
        SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

// -------------------------------------------------------------- messages

LRESULT FormWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    if (access_.FormMessage(*this, msg, wp, lp, result))
        return result;
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(Hwnd(), &rc);
            FillRect(reinterpret_cast<HDC>(wp), &rc, background_.get());
            return 1;
        }
        case WM_PAINT: return Paint();
        case WM_TIMER:
            if (wp != kSettledTimer)
                break;
            KillTimer(Hwnd(), kSettledTimer);
            for (std::function<void()>& work : std::exchange(whenSettled_, {}))
                work();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            if (Reflect(reinterpret_cast<HWND>(lp), msg, wp, lp, result))
                return result;
            break;
        case WM_DRAWITEM:
            if (Reflect(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hwndItem, msg, wp, lp, result))
                return result;
            break;
        case WM_COMMAND: return Command(wp, lp);
        case DM_GETDEFID: return DefaultId();
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED: return Mouse(msg, lp);
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT && SetCursorFor(reinterpret_cast<HWND>(wp), lp))
                return TRUE;
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            // The pointer comes over a window before any click on it: what
            // waits for the window to settle is done then, in the time the
            // program waits for input, so the first click that opens the
            // description dialog finds it made and its texts measured (in an
            // edit control of the common controls, which takes longer than
            // opening the dialog). A start the pointer never comes over pays
            // none of it, nor the hints, which load the same controls.
            if (!settled_) {
                settled_ = true;
                if (!whenSettled_.empty())
                    SetTimer(Hwnd(), kSettledTimer, 0, nullptr);
            }
            break;
        case WM_ACTIVATE: Activated(LOWORD(wp) != WA_INACTIVE); return 0;
        case WM_SHOWWINDOW: ShownChanged(wp != FALSE); break;
        case WM_SIZE:
            // A minimised window shows nothing, so its panels need no timer.
            if (wp == SIZE_MINIMIZED || wp == SIZE_RESTORED)
                ShownChanged(wp == SIZE_RESTORED && IsWindowVisible(Hwnd()));
            break;
        case WM_CLOSE: model_.CloseRequested(); return 0;
        case WM_NCDESTROY: menu_ = nullptr; break;  // destroyed with the window
        default: break;
    }
    return Default(msg, wp, lp);
}

LRESULT FormWindow::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    for (const ControlModel* c : model_.controls) {
        const Component& peer = PeerOf(*c);
        const RECT rect = peer.Rect();
        RECT overlap;
        if (peer.IsPainted() && c->visible && IntersectRect(&overlap, &rect, &ps.rcPaint))
            peer.Paint(dc);
    }
    EndPaint(Hwnd(), &ps);
    return 0;
}

void FormWindow::WhenSettled(std::function<void()> work)
{
    whenSettled_.push_back(std::move(work));
    if (settled_ && Hwnd() != nullptr)
        SetTimer(Hwnd(), kSettledTimer, 0, nullptr);
}

bool FormWindow::Reflect(HWND child, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) const
{
    Component* c = ComponentOf(child);
    return c != nullptr && c->Notify(msg, wp, lp, result);
}

LRESULT FormWindow::Command(WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    const int id = LOWORD(wp);
    if (lp != 0) {
        Reflect(reinterpret_cast<HWND>(lp), WM_COMMAND, wp, lp, result);
        return 0;
    }
    // Enter and Esc come as IDOK and IDCANCEL from the dialog keys: the
    // button Enter presses has been pressed already, and Esc closes nothing.
    if (id == IDOK || id == IDCANCEL)
        return 0;
    if (Component* c = ComponentById(id)) {
        c->Notify(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(c->Hwnd()), result);
        return 0;
    }
    if (MenuItemModel* item = CommandItem(model_.menu, static_cast<UINT>(id)))
        item->Choose();
    return 0;
}

LRESULT FormWindow::DefaultId() const
{
    // Enter presses the button that has the focus, else the default one.
    const Component* focused = ComponentOf(GetFocus());
    const ButtonModel* target = model_.EnterTarget(focused != nullptr ? &focused->Model() : nullptr);
    if (target == nullptr)
        return 0;
    const Component& button = PeerOf(*target);
    if (button.Hwnd() == nullptr || !IsWindowEnabled(button.Hwnd()))
        return 0;
    return MAKELRESULT(button.Id(), DC_HASDEFID);
}

LRESULT FormWindow::Mouse(UINT msg, LPARAM lp)
{
    if (msg == WM_CAPTURECHANGED) {
        pressed_ = nullptr;
        return 0;
    }
    if (msg == WM_LBUTTONDOWN) {
        pressed_ = PaintedAt(PointOf(lp));
        if (pressed_ != nullptr)
            SetCapture(Hwnd());
        return 0;
    }
    Component* pressed = std::exchange(pressed_, nullptr);
    if (GetCapture() == Hwnd())
        ReleaseCapture();
    if (pressed != nullptr && PaintedAt(PointOf(lp)) == pressed)
        pressed->Model().UserClick();
    return 0;
}

bool FormWindow::SetCursorFor(HWND over, LPARAM) const
{
    const Component* c = nullptr;
    if (over == Hwnd()) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(Hwnd(), &p);
        c = PaintedAt(p);
    } else {
        c = ComponentOf(over);
    }
    if (c == nullptr || c->Model().props.cursor != TCursor::crHandPoint)
        return false;
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
    return true;
}

void FormWindow::Activated(bool active)
{
    if (!active) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Hwnd(), focus))
            lastFocus_ = focus;
    } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
    } else {
        FocusFirst();
    }
}

void FormWindow::ShownChanged(bool shown) const
{
    for (ControlModel* c : model_.controls)
        PeerOf(*c).FormShown(shown);
}

Component* FormWindow::PaintedAt(POINT p) const
{
    for (auto it = model_.controls.rbegin(); it != model_.controls.rend(); ++it) {
        Component& c = PeerOf(**it);
        const RECT rect = c.Rect();
        if (c.IsPainted() && (*it)->visible && PtInRect(&rect, p))
            return &c;
    }
    return nullptr;
}

Component* FormWindow::ComponentOf(HWND child) const
{
    if (child == nullptr)
        return nullptr;
    for (ControlModel* c : model_.controls)
        if (PeerOf(*c).Hwnd() == child)
            return &PeerOf(*c);
    return nullptr;
}

Component* FormWindow::ComponentById(int id) const
{
    for (ControlModel* c : model_.controls)
        if (PeerOf(*c).Id() == id && PeerOf(*c).Hwnd() != nullptr)
            return &PeerOf(*c);
    return nullptr;
}

}  // namespace tk::win32

namespace tk::backend {

std::unique_ptr<FormPeer> MakeForm(FormModel& form)
{
    return std::make_unique<win32::FormWindow>(form);
}

void WhenSettled(FormModel& form, std::function<void()> work)
{
    win32::PeerOf(form).WhenSettled(std::move(work));
}

}  // namespace tk::backend
