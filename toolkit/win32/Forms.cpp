// Forms and the application object on the Win32 API.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/win32/Impl.h"

TApplication* Application = nullptr;

namespace tk {

namespace {

constexpr wchar_t kFormClass[] = L"ZelloryForm";

struct AppIcons {
    HICON large = nullptr;  // shared, not owned
    HICON small = nullptr;
};
AppIcons& Icons()
{
    static AppIcons icons;
    return icons;
}

void ApplyIcons(FormImpl& f)
{
    // A dialog frame shows no icon.
    if (f.hwnd == nullptr || f.props.borderStyle == TFormBorderStyle::bsDialog)
        return;
    SendMessageW(f.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icons().large));
    SendMessageW(f.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icons().small));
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

bool IsButton(const ControlImpl* c)
{
    return c != nullptr && c->kind == ControlKind::Button;
}

// A press on a component without a window, released over it, is a click.
ControlImpl* g_pressed = nullptr;

LRESULT HandleFormMessage(FormImpl& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT rc;
            GetClientRect(hwnd, &rc);
            FillRect(reinterpret_cast<HDC>(wp), &rc, f.background.get());
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            f.Paint(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT: {
            ControlImpl* c = f.ControlByWindow(reinterpret_cast<HWND>(lp));
            if (c == nullptr || !c->backBrush)
                break;
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, c->textColor);
            SetBkColor(dc, c->backColor);
            return reinterpret_cast<LRESULT>(c->backBrush.get());
        }
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            const int code = HIWORD(wp);
            if (lp != 0) {
                ControlImpl* c = f.ControlByWindow(reinterpret_cast<HWND>(lp));
                if (IsButton(c) && code == BN_CLICKED) {
                    if (c->modalResult != mrNone && c->owner != nullptr)
                        c->owner->SetModalResult(c->modalResult);
                    if (c->onClick)
                        c->onClick();
                }
                return 0;
            }
            // Enter and Esc come as IDOK and IDCANCEL from the dialog keys:
            // the default button has been pressed already, and Esc closes
            // nothing.
            if (id == IDOK || id == IDCANCEL)
                return 0;
            if (ControlImpl* c = f.ControlById(id); IsButton(c)) {
                SendMessageW(c->hwnd, BM_CLICK, 0, 0);
                return 0;
            }
            for (MenuItemImpl* item : f.menuItems) {
                if (item->id == static_cast<UINT>(id)) {
                    if (item->onClick)
                        item->onClick();
                    return 0;
                }
            }
            return 0;
        }
        case DM_GETDEFID: {
            // Enter presses the button that has the focus, else the default one.
            ControlImpl* focused = f.ControlByWindow(GetFocus());
            ControlImpl* target = IsButton(focused) ? focused : f.DefaultButton();
            if (target != nullptr && target->visible && IsWindowEnabled(target->hwnd))
                return MAKELRESULT(target->id, DC_HASDEFID);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            g_pressed = f.GraphicAt(p);
            if (g_pressed != nullptr)
                SetCapture(hwnd);
            return 0;
        }
        case WM_LBUTTONUP: {
            const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ControlImpl* pressed = std::exchange(g_pressed, nullptr);
            if (GetCapture() == hwnd)
                ReleaseCapture();
            if (pressed != nullptr && f.GraphicAt(p) == pressed && pressed->onClick)
                pressed->onClick();
            return 0;
        }
        case WM_CAPTURECHANGED: g_pressed = nullptr; return 0;
        case WM_SETCURSOR: {
            if (LOWORD(lp) != HTCLIENT)
                break;
            ControlImpl* c = nullptr;
            if (reinterpret_cast<HWND>(wp) == hwnd) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(hwnd, &p);
                c = f.GraphicAt(p);
            } else {
                c = f.ControlByWindow(reinterpret_cast<HWND>(wp));
            }
            if (c != nullptr && c->props.cursor == TCursor::crHandPoint) {
                SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
                return TRUE;
            }
            break;
        }
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            ControlImpl* c = f.ControlByWindow(dis->hwndItem);
            if (!IsButton(c))
                break;
            DrawButton(*c, *dis);
            return TRUE;
        }
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd, focus))
                    f.lastFocus = focus;
            } else if (f.lastFocus != nullptr && IsWindow(f.lastFocus) && IsWindowVisible(f.lastFocus)) {
                SetFocus(f.lastFocus);
            } else {
                f.FocusFirst();
            }
            return 0;
        case WM_SHOWWINDOW:
            for (ControlImpl* c : f.controls)
                if (c->kind == ControlKind::Panel)
                    c->PanelShown(wp != FALSE);
            break;
        case WM_SIZE:
            // A minimised window shows nothing, so its panels need no timer.
            if (wp == SIZE_MINIMIZED || wp == SIZE_RESTORED)
                for (ControlImpl* c : f.controls)
                    if (c->kind == ControlKind::Panel)
                        c->PanelShown(wp == SIZE_RESTORED && IsWindowVisible(hwnd));
            break;
        case WM_CLOSE:
            if (f.isMain) {
                // The main window ends the program, whatever else is open.
                PostQuitMessage(0);
                return 0;
            }
            if (f.inModal)
                f.EndModal();
            else
                ShowWindow(hwnd, SW_HIDE);
            return 0;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* f = static_cast<FormImpl*>(cs->lpCreateParams);
        f->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(f));
    }
    auto* f = reinterpret_cast<FormImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (f == nullptr)
        return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        f->hwnd = nullptr;
        f->menu = nullptr;  // destroyed with the window
    }
    return HandleFormMessage(*f, hwnd, msg, wp, lp);
}

}  // namespace

std::vector<FormImpl*>& AllForms()
{
    static std::vector<FormImpl*> forms;
    return forms;
}

FormImpl* FormOfWindow(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    for (FormImpl* f : AllForms())
        if (f->hwnd == hwnd)
            return f;
    return nullptr;
}

bool PreTranslate(MSG& msg)
{
    HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    FormImpl* f = FormOfWindow(root);
    if (f == nullptr)
        return false;
    if (msg.message == WM_MOUSEMOVE && f->hintsPending) {
        // The hints are made when the pointer first moves over the form: a
        // tooltip is a window of its own, and the library that has them is
        // loaded for it. This move, dispatched next, reaches the new tooltip.
        f->hintsPending = false;
        CreateHints(*f);
    }
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
    if (key && msg.wParam == VK_ESCAPE)
        return true;  // the program's dialogs have no cancel button
    if (f->acceleratorTable != nullptr && IsWindowEnabled(root) &&
        TranslateAcceleratorW(root, f->acceleratorTable, &msg) != 0)
        return true;
    return IsDialogMessageW(root, &msg) != FALSE;
}

int FormImpl::Scaled(int v) const
{
    return static_cast<int>(std::lround(v * scale));
}

namespace {
// The bitmap faces have strikes for 96 dpi only; a scaled window takes the
// outline faces of the same design that every Windows has.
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
}  // namespace

HFONT FormImpl::FontFor(const TFont& font)
{
    const int height = Scaled(font.height);
    for (const CachedFont& c : fonts)
        if (c.name == font.name && c.height == height && c.style == font.style && c.charset == font.charset)
            return c.font.get();
    const std::wstring face = Wide(FaceFor(font.name, scale != 1.0));
    HFONT made = CreateFontW(height, 0, 0, 0, (font.style & fsBold) ? FW_BOLD : FW_NORMAL, (font.style & fsItalic) != 0,
                             (font.style & fsUnderline) != 0, FALSE, static_cast<BYTE>(font.charset),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             face.c_str());
    fonts.push_back({font.name, height, font.style, font.charset, GdiObject<HFONT>(made)});
    return made;
}

void FormImpl::FitClient()
{
    if (hwnd == nullptr)
        return;
    const int w = Scaled(props.clientWidth);
    const int h = Scaled(props.clientHeight);
    // The frame grows by what the client area lacks; a menu bar that wraps
    // onto a second row takes more than one step. Nothing is moved when the
    // client area has its size already: every move of a window is a round
    // trip to the window system.
    for (int i = 0; i < 3; ++i) {
        RECT client;
        GetClientRect(hwnd, &client);
        const int dw = w - (client.right - client.left);
        const int dh = h - (client.bottom - client.top);
        if (dw == 0 && dh == 0)
            break;
        RECT frame;
        GetWindowRect(hwnd, &frame);
        SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + dw, frame.bottom - frame.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

ControlImpl* FormImpl::GraphicAt(POINT p) const
{
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        ControlImpl* c = *it;
        if (!c->Windowed() && c->visible && c->Contains(p))
            return c;
    }
    return nullptr;
}

ControlImpl* FormImpl::ControlById(int id) const
{
    for (ControlImpl* c : controls)
        if (c->id == id)
            return c;
    return nullptr;
}

ControlImpl* FormImpl::ControlByWindow(HWND child) const
{
    if (child == nullptr)
        return nullptr;
    for (ControlImpl* c : controls)
        if (c->hwnd == child)
            return c;
    return nullptr;
}

ControlImpl* FormImpl::DefaultButton() const
{
    for (ControlImpl* c : controls)
        if (IsButton(c) && c->isDefault)
            return c;
    return nullptr;
}

void FormImpl::FocusFirst()
{
    ControlImpl* first = nullptr;
    for (ControlImpl* c : controls) {
        if (c->Windowed() && c->props.tabOrder >= 0 && c->visible && IsWindowEnabled(c->hwnd) &&
            (first == nullptr || c->props.tabOrder < first->props.tabOrder))
            first = c;
    }
    if (first != nullptr)
        SetFocus(first->hwnd);
    else if (hwnd != nullptr)
        SetFocus(hwnd);
}

void FormImpl::EndModal()
{
    modalDone = true;
    // The owner comes back before this window goes, or Windows would hand the
    // activation to some other program's window.
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    disabled.clear();
    if (hwnd != nullptr)
        ShowWindow(hwnd, SW_HIDE);
}

void FormImpl::EnsureWindow()
{
    if (hwnd != nullptr)
        return;
    // Every window after the first belongs to the main window: no task-bar
    // entry of its own, minimised with it.
    HWND owner = nullptr;
    if (Application != nullptr && Application->MainForm() != nullptr && Application->MainForm()->Impl() != this) {
        FormImpl& main = *Application->MainForm()->Impl();
        main.EnsureWindow();
        owner = main.hwnd;
    }
    const std::wstring title = Wide(caption);
    // Made with the frame its client area needs, so it seldom has to move.
    RECT frame{0, 0, Scaled(props.clientWidth), Scaled(props.clientHeight)};
    AdjustWindowRectEx(&frame, StyleFor(props), menu != nullptr, ExStyleFor(props));
    CreateWindowExW(ExStyleFor(props), kFormClass, title.c_str(), StyleFor(props), props.left, props.top,
                    frame.right - frame.left, frame.bottom - frame.top, owner, menu, Instance(), this);
    if (hwnd == nullptr)
        return;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(props.font)), FALSE);
    ApplyIcons(*this);
    FitClient();
    for (ControlImpl* c : controls)
        c->MakeWindow();
}

FormImpl::~FormImpl()
{
    if (inModal)
        EndModal();
    auto& all = AllForms();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (tooltip != nullptr && IsWindow(tooltip))
        DestroyWindow(tooltip);
    if (hwnd != nullptr && IsWindow(hwnd))
        DestroyWindow(hwnd);
    if (menu != nullptr)
        DestroyMenu(menu);  // the form never had a window
    if (acceleratorTable != nullptr)
        DestroyAcceleratorTable(acceleratorTable);
}

}  // namespace tk

TForm::TForm() : impl_(std::make_unique<tk::FormImpl>())
{
    impl_->form = this;
}

TForm::~TForm() = default;

void TForm::ApplyProps(const TFormProps& props)
{
    tk::FormImpl& f = *impl_;
    f.props = props;
    f.caption = props.caption;
    tk::RegisterWindowClass(tk::kFormClass, tk::FormProc);

    // Layouts were designed for a window font of a given text height at
    // 96 dpi; when the font measures otherwise here, everything is scaled by
    // the ratio.
    HDC screen = tk::MeasuringDC();
    f.dpi = GetDeviceCaps(screen, LOGPIXELSY);
    {
        TFont probe = props.font;
        probe.height = MulDiv(props.font.height, f.dpi, 96);
        tk::GdiObject<HFONT> font(CreateFontW(probe.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                              static_cast<BYTE>(probe.charset), OUT_DEFAULT_PRECIS,
                                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                              tk::Wide(probe.name).c_str()));
        tk::Selected select(screen, font.get());
        TEXTMETRICW tm{};
        GetTextMetricsW(screen, &tm);
        const int textHeight = tm.tmHeight;
        f.scale = (textHeight > 0 && props.designTextHeight > 0 && textHeight != props.designTextHeight)
                      ? static_cast<double>(textHeight) / props.designTextHeight
                      : 1.0;
    }
    f.background.reset(CreateSolidBrush(tk::ToColorRef(props.color)));
    tk::AllForms().push_back(&f);
}

void TForm::Loaded()
{
    tk::FormImpl& f = *impl_;
    if (!f.accelerators.empty()) {
        if (f.acceleratorTable != nullptr)
            DestroyAcceleratorTable(f.acceleratorTable);
        f.acceleratorTable = CreateAcceleratorTableW(f.accelerators.data(), static_cast<int>(f.accelerators.size()));
    }
    // The hints: a component's own first, then the window's over the rest of
    // its client area (the tooltip takes the first tool that matches). They
    // are made when the pointer first moves over the form.
    f.hintsPending = f.tooltip == nullptr;
}

std::string TForm::Caption() const
{
    return impl_->caption;
}

void TForm::SetCaption(std::string_view caption)
{
    impl_->caption = std::string(caption);
    if (impl_->hwnd != nullptr)
        SetWindowTextW(impl_->hwnd, tk::Wide(caption).c_str());
}

// A form whose window is not made yet has the place and size it will be made
// with.
int TForm::ClientWidth() const
{
    if (impl_->hwnd == nullptr)
        return impl_->Scaled(impl_->props.clientWidth);
    RECT rc{};
    GetClientRect(impl_->hwnd, &rc);
    return rc.right - rc.left;
}
int TForm::ClientHeight() const
{
    if (impl_->hwnd == nullptr)
        return impl_->Scaled(impl_->props.clientHeight);
    RECT rc{};
    GetClientRect(impl_->hwnd, &rc);
    return rc.bottom - rc.top;
}
int TForm::Left() const
{
    if (impl_->hwnd == nullptr)
        return impl_->props.left;
    RECT rc{};
    GetWindowRect(impl_->hwnd, &rc);
    return rc.left;
}
int TForm::Top() const
{
    if (impl_->hwnd == nullptr)
        return impl_->props.top;
    RECT rc{};
    GetWindowRect(impl_->hwnd, &rc);
    return rc.top;
}
bool TForm::Visible() const
{
    return impl_->hwnd != nullptr && IsWindowVisible(impl_->hwnd);
}
bool TForm::ShowHint() const
{
    return impl_->props.showHint;
}
std::string TForm::Hint() const
{
    return impl_->props.hint;
}
TFormStyle TForm::FormStyle() const
{
    return impl_->props.formStyle;
}
TFormBorderStyle TForm::BorderStyle() const
{
    return impl_->props.borderStyle;
}
unsigned TForm::BorderIcons() const
{
    return impl_->props.borderIcons;
}
double TForm::ScaleFactor() const
{
    return impl_->scale;
}
TWindowHandle TForm::Handle() const
{
    impl_->EnsureWindow();
    return impl_->hwnd;
}

void TForm::Show()
{
    impl_->EnsureWindow();
    HWND w = impl_->hwnd;
    if (w == nullptr)
        return;
    ShowWindow(w, IsIconic(w) ? SW_RESTORE : SW_SHOW);
    BringWindowToTop(w);
    SetForegroundWindow(w);
    HWND focus = GetFocus();
    if (focus == nullptr || (focus != w && !IsChild(w, focus)))
        impl_->FocusFirst();
}

TModalResult TForm::ShowModal()
{
    tk::FormImpl& f = *impl_;
    f.EnsureWindow();
    if (f.hwnd == nullptr || f.inModal || IsWindowVisible(f.hwnd))
        return mrCancel;
    f.modalResult = mrNone;
    f.modalDone = false;
    f.inModal = true;
    // The other windows take no input while this one runs.
    for (tk::FormImpl* other : tk::AllForms()) {
        if (other != &f && other->hwnd != nullptr && IsWindowVisible(other->hwnd) && IsWindowEnabled(other->hwnd)) {
            EnableWindow(other->hwnd, FALSE);
            f.disabled.push_back(other->hwnd);
        }
    }
    Show();
    MSG msg{};
    while (!f.modalDone) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: leave the quit for the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!tk::PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    f.inModal = false;
    if (!f.modalDone || (f.hwnd != nullptr && IsWindowVisible(f.hwnd)))
        f.EndModal();
    return f.modalResult == mrNone ? mrCancel : f.modalResult;
}

void TForm::Close()
{
    if (impl_->hwnd != nullptr)
        SendMessageW(impl_->hwnd, WM_CLOSE, 0, 0);
}

void TForm::SetModalResult(TModalResult result)
{
    impl_->modalResult = result;
    if (result != mrNone && impl_->inModal)
        Close();
}

TApplication::TApplication()
{
    Application = this;
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

std::string TApplication::Title() const
{
    return title_;
}

void TApplication::SetTitle(std::string_view title)
{
    // The main window's task-bar entry carries its caption, the same word.
    title_ = std::string(title);
}

void TApplication::SetIcon(const char* picture)
{
    tk::Icons().large = tk::SharedIcon(picture, GetSystemMetrics(SM_CXICON));
    tk::Icons().small = tk::SharedIcon(picture, GetSystemMetrics(SM_CXSMICON));
    for (const Owned& o : forms_)
        tk::ApplyIcons(*o.form->Impl());
}

void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> clearReference)
{
    if (forms_.empty())
        form->Impl()->isMain = true;
    forms_.push_back({std::move(form), std::move(clearReference)});
}

TForm* TApplication::MainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().form.get();
}

int TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!tk::PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

void TApplication::DestroyForms()
{
    while (!forms_.empty()) {
        Owned last = std::move(forms_.back());
        forms_.pop_back();
        last.clearReference();
        last.form.reset();
    }
}
