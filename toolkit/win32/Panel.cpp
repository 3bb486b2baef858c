// The scrolling panel: a child window that shows the model's offset. Each
// step is drawn when the program's loop wakes for it (toolkit/win32/Loop.h),
// by moving the pixels already there and painting the strip that comes in;
// it is on the loop's clock only while the panel is on screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/Gdi.h"
#include "toolkit/win32/Loop.h"

namespace tk {

namespace win32 {

namespace {

constexpr wchar_t kPanelClass[] = L"ZelloryScrollPanel";
constexpr UINT_PTR kStepTimer = 1;

class Panel final : public Windowed, private Clocked {
public:
    explicit Panel(PanelModel& model) : Windowed(model), panel_(model), brush_(CreateSolidBrush(ToColorRef(model.Color())))
    {
        for (const std::string& line : model.lines)
            lines_.push_back(Wide(line));
        model.lineHeight = TextSize(Font(), L"").cy;
        MakeIfFormHasWindow();
    }

    ~Panel() override
    {
        StopClocked(*this);
        Destroy();
    }

    // Only the width must fit: the text scrolls through the height.
    TSize ContentSize() const override
    {
        const std::vector<int>& widths = LineWidths();
        return {widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end()), 0};
    }

    void FormShown(bool shown) override
    {
        if (Hwnd() == nullptr)
            return;
        if (!shown) {
            StopClocked(*this);
            return;
        }
        shownOffset_ = panel_.Offset();
        InvalidateRect(Hwnd(), nullptr, FALSE);
        if (panel_.active)
            StartClocked(*this);
    }

    // The offset the panel shows now.
    int ShownOffset() const { return shownOffset_; }

private:
    void Make() override
    {
        // A DC of the panel's own (CS_OWNDC) keeps its font and colours from
        // one step to the next, and keeps its clipping: a step changes nothing
        // of the DC's state. Under Wine each new clipping of a window's DC is
        // a request to the X server, and each GetDC of a shared one sets it.
        Params params = ChildParams(kPanelClass, 0);
        params.classStyle = CS_OWNDC;
        if (!Create(params))
            return;
        Made();
        HDC dc = GetDC(Hwnd());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColorRef(panel_.Font().color));
        ReleaseDC(Hwnd(), dc);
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
                if (timerPeriod_ != 0)
                    ArmTimer();
                return 0;
            case WM_NCDESTROY:
                StopClocked(*this);
                timerPeriod_ = 0;
                break;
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

    // On the program's loop's clock: the step that is due, and the wait
    // until just after the next one.
    int RunDue() override
    {
        Step();
        return panel_.MsToNextStep() + 1;
    }

    // While another's loop runs, the window timer steps the panel instead.
    void TimerFallback(bool armed) override
    {
        if (armed) {
            ArmTimer();
        } else if (timerPeriod_ != 0) {
            KillTimer(Hwnd(), kStepTimer);
            timerPeriod_ = 0;
        }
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

    // Whether the panel is on screen comes from its form (FormShown): the
    // panel is off the clock while hidden or minimised, so a step asks
    // nothing of the window system but to draw.
    void Step()
    {
        const int next = panel_.Offset();
        const int moved = next - shownOffset_;
        shownOffset_ = next;
        if (moved != 0)
            DrawStep(moved);
    }

    // The step is drawn here and now rather than invalidated for a WM_PAINT:
    // under Wine each invalidation, UpdateWindow and BeginPaint is another
    // call into Wine's server, and a tick that made them all woke the
    // process some twenty times.
    void DrawStep(int moved)
    {
        HDC dc = GetDC(Hwnd());  // the panel's own: no new DC, no new clipping
        RECT client;
        GetClientRect(Hwnd(), &client);
        const int height = client.bottom - client.top;
        if (moved > 0 && moved < height) {
            // The text moves up in place; the strip that comes in at the
            // bottom, and whatever the move could not copy, is drawn anew.
            RECT strip{client.left, client.bottom - moved, client.right, client.bottom};
            RECT visible;
            if (GetClipBox(dc, &visible) == SIMPLEREGION && EqualRect(&visible, &client)) {
                // All of it on screen, as it nearly always is: every pixel
                // moved has one to move. ScrollDC would do the same copy but
                // set the DC's clipping and put it back, two requests to the
                // X server under Wine.
                BitBlt(dc, 0, 0, client.right, height - moved, dc, 0, moved, SRCCOPY);
            } else {
                // Partly covered: ScrollDC tells what could not be copied.
                if (!uncovered_)
                    uncovered_.reset(CreateRectRgn(0, 0, 0, 0));
                ScrollDC(dc, 0, -moved, &client, &client, uncovered_.get(), nullptr);
                RECT box;
                if (GetRgnBox(uncovered_.get(), &box) != NULLREGION)
                    UnionRect(&strip, &strip, &box);
            }
            DrawRows(dc, strip);
        } else {
            PaintLines(dc, client);
        }
        ReleaseDC(Hwnd(), dc);
    }

    // Draws the rows of rect as a whole paint draws them, each line clipped
    // to rect by the text call itself (ETO_CLIPPED) rather than by the DC:
    // a line crossing rect is drawn once over the background, not again over
    // itself (its smoothed edges would darken), and the DC's clipping stays.
    // A line starts where DrawTextW's DT_CENTER puts it.
    void DrawRows(HDC dc, const RECT& rect)
    {
        HFONT font = Font();
        if (font != rowsFont_) {
            SelectObject(dc, font);
            rowsFont_ = font;
        }
        const std::vector<int>& widths = LineWidths();
        FillRect(dc, &rect, brush_.get());
        const int width = panel_.bounds.width;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::wstring& line = lines_[i];
            const int top = panel_.LineTop(static_cast<int>(i), shownOffset_);
            const RECT lineRect{0, top, width, top + panel_.lineHeight};
            RECT clip;
            if (!line.empty() && IntersectRect(&clip, &lineRect, &rect))
                ExtTextOutW(dc, (width - widths[i]) / 2, top, ETO_CLIPPED, &clip, line.c_str(),
                            static_cast<UINT>(line.size()), nullptr);
        }
    }

    // Each line's width in the panel's font (0 for an empty one), measured
    // once for each font the panel is given.
    const std::vector<int>& LineWidths() const
    {
        HFONT font = Font();
        if (font != widthsFont_) {
            widths_.clear();
            for (const std::wstring& line : lines_)
                widths_.push_back(line.empty() ? 0 : TextSize(font, line).cx);
            widthsFont_ = font;
        }
        return widths_;
    }

    PanelModel& panel_;
    GdiObject<HBRUSH> brush_;
    std::vector<std::wstring> lines_;
    int shownOffset_ = 0;
    int timerPeriod_ = 0;                 // the fallback timer's period in ms, 0 when it has none
    GdiObject<HRGN> uncovered_;           // what a step's scroll could not copy
    HFONT rowsFont_ = nullptr;            // the font the steps' DC holds
    mutable HFONT widthsFont_ = nullptr;  // the font LineWidths measured in
    mutable std::vector<int> widths_;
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
