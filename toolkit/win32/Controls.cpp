// Components on the Win32 API. Labels, pictures, bevels and shadowed labels
// have no window of their own: their form paints them and takes their mouse
// input. Memos, bitmap buttons and the scrolling panel are child windows.
#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/ScrollMath.h"
#include "toolkit/win32/Impl.h"

namespace tk {

namespace {

constexpr wchar_t kPanelClass[] = L"ZelloryScrollPanel";
constexpr UINT_PTR kPanelTimer = 1;

RECT ScaledRect(const FormImpl& form, const TControlProps& props)
{
    if (props.alignClient)
        return {0, 0, form.Scaled(form.props.clientWidth), form.Scaled(form.props.clientHeight)};
    const int left = form.Scaled(props.bounds.left);
    const int top = form.Scaled(props.bounds.top);
    return {left, top, left + form.Scaled(props.bounds.width), top + form.Scaled(props.bounds.height)};
}

// The settings every component shares: bounds (scaled), font, colours,
// visibility; the component joins its form's list, later ones above.
void Place(TForm& owner, ControlImpl& c, ControlKind kind, const TControlProps& props)
{
    FormImpl& form = *owner.Impl();
    c.kind = kind;
    c.owner = &owner;
    c.form = &form;
    c.props = props;
    c.rect = ScaledRect(form, props);
    c.visible = props.visible;
    const TFont& font = props.font ? *props.font : form.props.font;
    c.font = form.FontFor(font);
    c.textColor = ToColorRef(font.color);
    c.backColor = ToColorRef(props.color ? *props.color : form.props.color);
    c.id = form.nextControlId++;
    form.controls.push_back(&c);
}

SIZE TextSize(HFONT font, const std::wstring& text)
{
    SIZE size{};
    HDC dc = MeasuringDC();
    Selected select(dc, font);
    if (text.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        size.cy = tm.tmHeight;
    } else {
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    return size;
}

// Grows the component to hold its text in its font, plus extra pixels each
// way; where the text fits, the designed box stays.
void GrowToText(ControlImpl& c, const std::wstring& text, int extra)
{
    const SIZE size = TextSize(c.font, text);
    c.rect.right = std::max<LONG>(c.rect.right, c.rect.left + size.cx + extra);
    c.rect.bottom = std::max<LONG>(c.rect.bottom, c.rect.top + size.cy + extra);
}

// The read-only text boxes leave Tab and Enter to the dialog keys (the text
// takes no tabs and no new lines) and never close their window on Esc. The
// box's own procedure does the rest.
LRESULT CALLBACK MemoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* c = reinterpret_cast<ControlImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (c == nullptr || c->baseProc == nullptr)
        return DefWindowProcW(hwnd, msg, wp, lp);
    const LRESULT result = CallWindowProcW(c->baseProc, hwnd, msg, wp, lp);
    if (msg == WM_GETDLGCODE)
        return result & ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    return result;
}

void PaintPanel(ControlImpl& c, HDC dc, const RECT& dirty)
{
    RECT rc;
    GetClientRect(c.hwnd, &rc);
    FillRect(dc, &dirty, c.backBrush.get());
    Selected font(dc, c.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, c.textColor);
    const int width = rc.right - rc.left;
    int y = rc.bottom - c.shownOffset;
    for (const std::wstring& line : c.lines) {
        RECT lineRect{0, y, width, y + c.lineHeight};
        RECT overlap;
        if (!line.empty() && IntersectRect(&overlap, &lineRect, &dirty)) {
            SIZE size{};
            GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
            if (size.cx <= width) {
                DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &lineRect,
                          DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            } else {
                // Every line is drawn whole: one the installed font makes
                // wider than the panel is narrowed to fit, not cut off.
                MemoryDC memory;
                GdiObject<HBITMAP> strip(CreateCompatibleBitmap(dc, size.cx, c.lineHeight));
                Selected bitmap(memory.get(), strip.get());
                Selected stripFont(memory.get(), c.font);
                RECT all{0, 0, size.cx, c.lineHeight};
                FillRect(memory.get(), &all, c.backBrush.get());
                SetBkMode(memory.get(), TRANSPARENT);
                SetTextColor(memory.get(), c.textColor);
                TextOutW(memory.get(), 0, 0, line.c_str(), static_cast<int>(line.size()));
                const int oldMode = SetStretchBltMode(dc, HALFTONE);
                StretchBlt(dc, 0, y, width, c.lineHeight, memory.get(), 0, 0, size.cx, c.lineHeight, SRCCOPY);
                SetStretchBltMode(dc, oldMode);
            }
        }
        y += c.lineHeight;
    }
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* c = reinterpret_cast<ControlImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (c == nullptr)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_ERASEBKGND: return 1;  // the paint fills everything it draws
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            PaintPanel(*c, dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_TIMER:
            if (wp == kPanelTimer) {
                c->PanelStep();
                return 0;
            }
            break;
        case WM_NCDESTROY:
            c->StopPanelTimer();
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The stored lines were broken for the original font. A line that starts
// with two spaces opens a paragraph; the lines that continue it are joined
// back, so the box wraps the paragraph to its own width in the font it has.
// Paragraphs are separated by "\n".
std::string Paragraphs(TLines lines)
{
    std::string text;
    bool first = true;
    for (const char* line : lines) {
        const std::string_view l(line);
        if (!first)
            text += (l.substr(0, 2) == "  " || l.empty()) ? "\n" : " ";
        text += l;
        first = false;
    }
    return text;
}

}  // namespace

void PaintGraphic(HDC dc, const ControlImpl& c)
{
    RECT rc = c.rect;
    switch (c.kind) {
        case ControlKind::Label: {
            Selected font(dc, c.font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, c.textColor);
            const std::wstring text = Wide(c.caption);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            break;
        }
        case ControlKind::Image:
            if (c.icon != nullptr) {
                // An icon is drawn unscaled at the top left.
                DrawIconEx(dc, rc.left, rc.top, c.icon, 0, 0, 0, nullptr, DI_NORMAL);
            } else if (!c.picture.empty()) {
                const int w = c.stretch ? rc.right - rc.left : c.picture.width;
                const int h = c.stretch ? rc.bottom - rc.top : c.picture.height;
                const int saved = SaveDC(dc);
                IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
                DrawPixels(dc, c.picture, rc.left, rc.top, w, h);
                RestoreDC(dc, saved);
            }
            break;
        case ControlKind::Bevel:
            DrawEdge(dc, &rc, c.bevelStyle == TBevelStyle::bsLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            break;
        case ControlKind::RxLabel: {
            Selected font(dc, c.font);
            SetBkMode(dc, TRANSPARENT);
            const int s = c.shadowSize;
            int dx = 0;
            int dy = 0;
            switch (c.shadowPos) {
                case TShadowPosition::spLeftTop: dx = -s, dy = -s; break;
                case TShadowPosition::spLeftBottom: dx = -s, dy = s; break;
                case TShadowPosition::spRightBottom: dx = s, dy = s; break;
                case TShadowPosition::spRightTop: dx = s, dy = -s; break;
            }
            // The text keeps clear of the shadow's side, so both fit in the box.
            RECT textRect{rc.left + std::max(0, -dx), rc.top + std::max(0, -dy), rc.right, rc.bottom};
            RECT shadowRect = textRect;
            OffsetRect(&shadowRect, dx, dy);
            const std::wstring text = Wide(c.caption);
            const UINT flags = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
            SetTextColor(dc, c.shadowColor);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadowRect, flags);
            SetTextColor(dc, c.textColor);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, flags);
            break;
        }
        default: break;
    }
}

void FormImpl::Paint(HDC dc, const RECT& dirty)
{
    for (const ControlImpl* c : controls) {
        RECT overlap;
        if (!c->Windowed() && c->visible && IntersectRect(&overlap, &c->rect, &dirty))
            PaintGraphic(dc, *c);
    }
}

void DrawButton(const ControlImpl& c, const DRAWITEMSTRUCT& dis)
{
    HDC dc = dis.hDC;
    RECT rc = dis.rcItem;
    const bool pushed = (dis.itemState & ODS_SELECTED) != 0;
    const bool focused = (dis.itemState & ODS_FOCUS) != 0;
    // The button that Enter would press wears a dark outer frame: the focused
    // one, else the default one.
    const ControlImpl* focusedControl = c.form != nullptr ? c.form->ControlByWindow(GetFocus()) : nullptr;
    const bool focusOnButton = focusedControl != nullptr && focusedControl->kind == ControlKind::Button;
    if (focused || (c.isDefault && !focusOnButton)) {
        FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&rc, -1, -1);
    }
    DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0));
    if (pushed) {
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    }

    // The glyph and the caption, side by side, centred together.
    Selected font(dc, c.font);
    const std::wstring text = Wide(c.caption);
    SIZE textSize{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &textSize);
    constexpr int kSpacing = 4;
    const int glyphWidth = c.glyph.empty() ? 0 : c.glyph.width;
    const int glyphHeight = c.glyph.empty() ? 0 : c.glyph.height;
    const int total = glyphWidth + (glyphWidth > 0 && !text.empty() ? kSpacing : 0) + textSize.cx;
    const int shift = pushed ? 1 : 0;
    int x = dis.rcItem.left + (dis.rcItem.right - dis.rcItem.left - total) / 2 + shift;
    const int midY = (dis.rcItem.top + dis.rcItem.bottom) / 2 + shift;
    if (glyphWidth > 0) {
        DrawPixels(dc, c.glyph, x, midY - glyphHeight / 2, glyphWidth, glyphHeight);
        x += glyphWidth + kSpacing;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutW(dc, x, midY - textSize.cy / 2, text.c_str(), static_cast<int>(text.size()));
    if (focused && !(dis.itemState & ODS_NOFOCUSRECT)) {
        RECT focusRect = dis.rcItem;
        InflateRect(&focusRect, -4, -4);
        DrawFocusRect(dc, &focusRect);
    }
}

namespace {

// The system's tooltips are in the common controls library, which nothing
// else the program shows at start-up needs: it is loaded when the first hints
// are made. Loaded by name, so that the program's manifest picks version 6 of
// it, as it did for the library's import before.
bool CommonControlsReady()
{
    static const bool ready = [] {
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        if (library == nullptr)
            return false;
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        return init != nullptr && init(&classes) != FALSE;
    }();
    return ready;
}

HWND EnsureTooltip(FormImpl& f)
{
    if (f.tooltip == nullptr && CommonControlsReady()) {
        f.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, f.hwnd, nullptr,
                                    Instance(), nullptr);
        if (f.tooltip != nullptr)
            SetWindowPos(f.tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return f.tooltip;
}

void AddTool(FormImpl& f, UINT flags, UINT_PTR id, RECT rect, const std::wstring& text)
{
    HWND tip = EnsureTooltip(f);
    if (tip == nullptr)
        return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = flags | TTF_SUBCLASS;
    ti.hwnd = f.hwnd;
    ti.uId = id;
    ti.rect = rect;
    ti.hinst = Instance();
    std::wstring copy = text;  // the tooltip copies the text
    ti.lpszText = copy.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace

void CreateHints(FormImpl& f)
{
    if (f.hwnd == nullptr)
        return;
    const bool formTool = f.props.showHint && f.props.hint[0] != '\0';
    for (ControlImpl* c : f.controls) {
        const bool show = c->props.showHint.value_or(f.props.showHint);
        const bool own = c->props.hint[0] != '\0';
        // Without a hint of its own a component shows its window's, which the
        // window's tool does already where the component has no window.
        std::wstring text;
        if (show)
            text = Wide(own ? c->props.hint : f.props.hint);
        if (c->Windowed()) {
            if (!text.empty())
                AddTool(f, TTF_IDISHWND, reinterpret_cast<UINT_PTR>(c->hwnd), {}, text);
            continue;
        }
        // A component that shows no hint on a window that does covers the
        // window's tool with an empty one.
        if ((show && own) || (!show && formTool) || (show && !formTool && !text.empty())) {
            AddTool(f, 0, static_cast<UINT_PTR>(c->id), c->visible ? c->rect : RECT{}, text);
            c->hasTool = true;
        }
    }
    if (formTool)
        AddTool(f, TTF_IDISHWND, reinterpret_cast<UINT_PTR>(f.hwnd), {}, Wide(f.props.hint));
}

void FormImpl::UpdateTool(ControlImpl& c)
{
    if (tooltip == nullptr || !c.hasTool)
        return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = hwnd;
    ti.uId = static_cast<UINT_PTR>(c.id);
    ti.rect = c.visible ? c.rect : RECT{};
    SendMessageW(tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void ControlImpl::MakeWindow()
{
    if (hwnd != nullptr || form == nullptr || form->hwnd == nullptr)
        return;
    const wchar_t* windowClass = nullptr;
    DWORD style = WS_CHILD;
    // The text goes in after the font: an edit control wraps its whole text
    // again for every new font.
    std::wstring text;
    switch (kind) {
        case ControlKind::Memo:
            // Word wrap and no scroll bars, as a text box has by default; no
            // border. The box breaks its lines at CR LF.
            windowClass = L"EDIT";
            style |= ES_MULTILINE | ES_AUTOVSCROLL | (readOnly ? ES_READONLY : 0);
            {
                std::string lines;
                for (const char ch : this->text) {
                    if (ch == '\n')
                        lines += '\r';
                    lines += ch;
                }
                text = Wide(lines);
            }
            break;
        case ControlKind::Button:
            windowClass = L"BUTTON";
            style |= BS_OWNERDRAW;
            text = Wide(caption);
            break;
        case ControlKind::Panel: windowClass = kPanelClass; break;
        default: return;
    }
    if (props.tabOrder >= 0)
        style |= WS_TABSTOP;
    if (visible)
        style |= WS_VISIBLE;
    hwnd = CreateWindowExW(0, windowClass, L"", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, form->hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           Instance(), this);
    if (hwnd == nullptr)
        return;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Each goes below those made before it, as a dialog's controls do, so
    // Tab visits them in their declared order (which is the tab order).
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (kind == ControlKind::Memo) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        baseProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MemoProc)));
    }
    if (!text.empty())
        SetWindowTextW(hwnd, text.c_str());
}

int ControlImpl::CycleLength() const
{
    return static_cast<int>(rect.bottom - rect.top) + static_cast<int>(lines.size()) * lineHeight;
}

int ControlImpl::Offset() const
{
    if (!active)
        return 0;
    return ScrollOffsetAt(ScrollClockNow() - startMs, intervalMs, CycleLength(), cycled);
}

void ControlImpl::PanelShown(bool shown)
{
    if (hwnd == nullptr)
        return;
    if (!shown) {
        StopPanelTimer();
        return;
    }
    shownOffset = Offset();
    InvalidateRect(hwnd, nullptr, FALSE);
    if (active)
        ArmPanelTimer();
}

void ControlImpl::StopPanelTimer()
{
    KillTimer(hwnd, kPanelTimer);
    timerPeriod = 0;
}

void ControlImpl::ArmPanelTimer()
{
    // Wake just after the next step is due, so late ticks cannot accumulate.
    // A timer repeats at the period it was set with: one that runs at the
    // step's interval and fired about on time is left as it is, since under
    // Wine every setting of a timer is another call into its server. One that
    // came early or late, or still runs at a first, shorter delay, is set
    // again; the same id replaces it.
    const int delay = MsToNextStep(ScrollClockNow() - startMs, intervalMs) + 1;
    if (timerPeriod == intervalMs && delay >= intervalMs - intervalMs / 10)
        return;
    SetTimer(hwnd, kPanelTimer, static_cast<UINT>(delay), nullptr);
    timerPeriod = delay;
}

void ControlImpl::PanelStep()
{
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!IsWindowVisible(hwnd) || IsIconic(root)) {
        StopPanelTimer();
        return;
    }
    const int next = Offset();
    const int moved = next - shownOffset;
    shownOffset = next;
    if (moved != 0) {
        // The step is drawn here and now rather than invalidated for a
        // WM_PAINT: under Wine each invalidation, UpdateWindow and
        // BeginPaint is another call into Wine's server, and a tick that
        // made them all woke the process some twenty times.
        HDC dc = GetDC(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        const int height = client.bottom - client.top;
        if (moved > 0 && moved < height) {
            // The text moves up in place; the strip that comes in at the
            // bottom, and whatever the move could not copy, is drawn anew.
            GdiObject<HRGN> uncovered(CreateRectRgn(0, 0, 0, 0));
            ScrollDC(dc, 0, -moved, &client, &client, uncovered.get(), nullptr);
            RECT strip{client.left, client.bottom - moved, client.right, client.bottom};
            RECT box;
            if (GetRgnBox(uncovered.get(), &box) != NULLREGION)
                UnionRect(&strip, &strip, &box);
            // Unlike BeginPaint's, this DC is not clipped to what needs
            // drawing: a line crossing the strip would be drawn again over
            // itself, and its smoothed edges would darken.
            IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
            PaintPanel(*this, dc, strip);
        } else {
            PaintPanel(*this, dc, client);
        }
        ReleaseDC(hwnd, dc);
    }
    ArmPanelTimer();
}

ControlImpl::~ControlImpl()
{
    if (form != nullptr) {
        auto& list = form->controls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (form->lastFocus == hwnd)
            form->lastFocus = nullptr;
    }
    if (hwnd != nullptr && IsWindow(hwnd))
        DestroyWindow(hwnd);
}

}  // namespace tk

TControl::TControl() : impl_(std::make_unique<tk::ControlImpl>()) {}
TControl::~TControl() = default;

std::string TControl::Name() const
{
    return impl_->props.name;
}

TBounds TControl::BoundsRect() const
{
    const RECT& r = impl_->rect;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool TControl::Visible() const
{
    return impl_->visible;
}

void TControl::SetVisible(bool visible)
{
    tk::ControlImpl& c = *impl_;
    c.visible = visible;
    if (c.hwnd != nullptr) {
        ShowWindow(c.hwnd, visible ? SW_SHOWNA : SW_HIDE);
    } else if (c.form != nullptr && c.form->hwnd != nullptr) {
        InvalidateRect(c.form->hwnd, &c.rect, TRUE);
        c.form->UpdateTool(c);
    }
}

std::string TControl::Hint() const
{
    return impl_->props.hint;
}

void TControl::Click()
{
    if (impl_->onClick)
        impl_->onClick();
}

void TControl::SetOnClick(std::function<void()> handler)
{
    impl_->onClick = std::move(handler);
}

void TLabel::Create(TForm& owner, const TControlProps& props, std::string_view caption, bool autoSize)
{
    tk::Place(owner, *impl_, tk::ControlKind::Label, props);
    impl_->caption = std::string(caption);
    if (autoSize)
        tk::GrowToText(*impl_, tk::Wide(caption), 0);
}

std::string TLabel::Caption() const
{
    return impl_->caption;
}

void TLabel::SetCaption(std::string_view caption)
{
    impl_->caption = std::string(caption);
    if (impl_->form != nullptr && impl_->form->hwnd != nullptr)
        InvalidateRect(impl_->form->hwnd, &impl_->rect, TRUE);
}

void TImage::Create(TForm& owner, const TControlProps& props, const char* picture, bool stretch)
{
    tk::Place(owner, *impl_, tk::ControlKind::Image, props);
    impl_->stretch = stretch;
    const std::size_t len = picture != nullptr ? std::strlen(picture) : 0;
    if (len > 4 && std::strcmp(picture + len - 4, ".ico") == 0) {
        // The icon's own 32-pixel image, whatever the screen's icon size.
        impl_->icon = tk::SharedIcon(picture, 32);
        impl_->hasPicture = impl_->icon != nullptr;
    } else {
        impl_->picture = tk::LoadPixels(picture);
        impl_->hasPicture = !impl_->picture.empty();
    }
}

bool TImage::HasPicture() const
{
    return impl_->hasPicture;
}

void TMemo::Create(TForm& owner, const TControlProps& props, TLines lines, bool readOnly)
{
    tk::ControlImpl& c = *impl_;
    tk::Place(owner, c, tk::ControlKind::Memo, props);
    c.readOnly = readOnly;
    c.text = tk::Paragraphs(lines);
    c.backBrush.reset(CreateSolidBrush(c.backColor));
    c.MakeWindow();
}

std::string TMemo::Text() const
{
    return impl_->text;
}

bool TMemo::ReadOnly() const
{
    return impl_->readOnly;
}

void TBitBtn::Create(TForm& owner, const TControlProps& props, TBitBtnKind kind, const char* caption, const char* glyph)
{
    tk::ControlImpl& c = *impl_;
    tk::Place(owner, c, tk::ControlKind::Button, props);
    if (kind == TBitBtnKind::bkOK) {
        caption = "OK";
        glyph = "okglyph.bmp";
        c.modalResult = mrOk;
        c.isDefault = true;
    }
    c.caption = caption != nullptr ? caption : "";
    c.glyph = tk::WithTransparentKey(tk::LoadPixels(glyph));
    c.MakeWindow();
}

std::string TBitBtn::Caption() const
{
    return impl_->caption;
}
TModalResult TBitBtn::ModalResult() const
{
    return impl_->modalResult;
}
bool TBitBtn::Default() const
{
    return impl_->isDefault;
}

void TBevel::Create(TForm& owner, const TControlProps& props, TBevelShape, TBevelStyle style)
{
    tk::Place(owner, *impl_, tk::ControlKind::Bevel, props);
    impl_->bevelStyle = style;
}

void TRxLabel::Create(TForm& owner, const TControlProps& props, std::string_view caption, int shadowSize,
                      TColor shadowColor, TShadowPosition shadowPos)
{
    tk::ControlImpl& c = *impl_;
    tk::Place(owner, c, tk::ControlKind::RxLabel, props);
    c.caption = std::string(caption);
    c.shadowSize = shadowSize;
    c.shadowColor = tk::ToColorRef(shadowColor);
    c.shadowPos = shadowPos;
    tk::GrowToText(c, tk::Wide(caption), shadowSize);
}

std::string TRxLabel::Caption() const
{
    return impl_->caption;
}

void TSecretPanel::Create(TForm& owner, const TControlProps& props, TLines lines, int intervalMs, bool cycled,
                          bool active)
{
    tk::ControlImpl& c = *impl_;
    tk::Place(owner, c, tk::ControlKind::Panel, props);
    for (const char* line : lines)
        c.lines.push_back(tk::Wide(line));
    c.intervalMs = intervalMs;
    c.cycled = cycled;
    c.active = active;
    c.startMs = tk::ScrollClockNow();
    c.backBrush.reset(CreateSolidBrush(c.backColor));
    c.lineHeight = tk::TextSize(c.font, L"").cy;
    tk::RegisterWindowClass(tk::kPanelClass, tk::PanelProc);
    c.MakeWindow();
}

bool TSecretPanel::Active() const
{
    return impl_->active;
}
int TSecretPanel::Offset() const
{
    return impl_->Offset();
}
int TSecretPanel::CycleLength() const
{
    return impl_->CycleLength();
}
