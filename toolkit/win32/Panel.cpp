// The scrolling panel: a child window that shows the model's offset. Each
// step is drawn when its timer fires, by moving the pixels already there and
// painting the strip that comes in; the timer runs only while the panel is
// on screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/Gdi.h"

namespace tk {

namespace win32 {

namespace {

constexpr wchar_t kPanelClass[] = L"ZelloryScrollPanel";
constexpr UINT_PTR kStepTimer = 1;

class Panel final : public Windowed {
public:
    explicit Panel(PanelModel& model) : Windowed(model), panel_(model), brush_(CreateSolidBrush(ToColorRef(model.Color())))
    {
        for (const std::string& line : model.lines)
            lines_.push_back(Wide(line));
        model.lineHeight = TextSize(Font(), L"").cy;
        MakeIfFormHasWindow();
    }

    ~Panel() override { Destroy(); }

    // Only the width must fit: the text scrolls through the height.
    TSize ContentSize() const override
    {
        int widest = 0;
        for (const std::wstring& line : lines_)
            if (!line.empty())
                widest = std::max<int>(widest, TextSize(Font(), line).cx);
        return {widest, 0};
    }

    void FormShown(bool shown) override
    {
        if (Hwnd() == nullptr)
            return;
        if (!shown) {
            StopTimer();
            return;
        }
        shownOffset_ = panel_.Offset();
        InvalidateRect(Hwnd(), nullptr, FALSE);
        if (panel_.active)
            ArmTimer();
    }

    // The offset the panel shows now.
    int ShownOffset() const { return shownOffset_; }

private:
    void Make() override
    {
        if (Create(ChildParams(kPanelClass, 0)))
            Made();
    }

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
            case WM_ERASEBKGND: return 1;  // the paint fills everything it draws
            case WM_PAINT: return OnPaint();
            case WM_TIMER:
                if (wp != kStepTimer)
                    break;
                Step();
                return 0;
            case WM_NCDESTROY: timerPeriod_ = 0; break;
            default: break;
        }
        return Windowed::HandleMessage(msg, wp, lp);
    }

    LRESULT OnPaint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Hwnd(), &ps);
        PaintLines(dc, ps.rcPaint);
        EndPaint(Hwnd(), &ps);
        return 0;
    }

    void PaintLines(HDC dc, const RECT& dirty) const
    {
        FillRect(dc, &dirty, brush_.get());
        Selected font(dc, Font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColorRef(panel_.Font().color));
        const int width = panel_.bounds.width;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::wstring& line = lines_[i];
            const int top = panel_.LineTop(static_cast<int>(i), shownOffset_);
            RECT lineRect{0, top, width, top + panel_.lineHeight};
            RECT overlap;
            if (!line.empty() && IntersectRect(&overlap, &lineRect, &dirty))
                DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &lineRect,
                          DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    void StopTimer()
    {
        KillTimer(Hwnd(), kStepTimer);
        timerPeriod_ = 0;
    }

    void ArmTimer()
    {
        // Wake just after the next step is due, so late ticks cannot
        // accumulate. A timer repeats at the period it was set with: one that
        // runs at the step's interval and fired about on time is left as it
        // is, since under Wine every setting of a timer is another call into
        // its server. One that came early or late, or still runs at a first,
        // shorter delay, is set again; the same id replaces it.
        const int interval = panel_.intervalMs;
        const int delay = panel_.MsToNextStep() + 1;
        if (timerPeriod_ == interval && delay >= interval - interval / 10)
            return;
        SetTimer(Hwnd(), kStepTimer, static_cast<UINT>(delay), nullptr);
        timerPeriod_ = delay;
    }

    void Step()
    {
        if (!IsWindowVisible(Hwnd()) || IsIconic(GetAncestor(Hwnd(), GA_ROOT))) {
            StopTimer();
            return;
        }
        const int next = panel_.Offset();
        const int moved = next - shownOffset_;
        shownOffset_ = next;
        if (moved != 0)
            DrawStep(moved);
        ArmTimer();
    }

    // The step is drawn here and now rather than invalidated for a WM_PAINT:
    // under Wine each invalidation, UpdateWindow and BeginPaint is another
    // call into Wine's server, and a tick that made them all woke the
    // process some twenty times.
    void DrawStep(int moved) const
    {
        HDC dc = GetDC(Hwnd());
        RECT client;
        GetClientRect(Hwnd(), &client);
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
            PaintLines(dc, strip);
        } else {
            PaintLines(dc, client);
        }
        ReleaseDC(Hwnd(), dc);
    }

    PanelModel& panel_;
    GdiObject<HBRUSH> brush_;
    std::vector<std::wstring> lines_;
    int shownOffset_ = 0;
    int timerPeriod_ = 0;  // the step timer's period in ms, 0 when it has none
};

}  // namespace

int ShownOffset(const ControlModel& panel)
{
    return static_cast<const Panel&>(PeerOf(panel)).ShownOffset();
}

}  // namespace win32

std::unique_ptr<ControlPeer> backend::MakePanel(PanelModel& panel)
{
    return std::make_unique<win32::Panel>(panel);
}

}  // namespace tk
