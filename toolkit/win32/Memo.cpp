// Text boxes: the system's EDIT control, read-only as designed, showing the
// stored lines each as a row of its own.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/Gdi.h"

namespace tk {

namespace win32 {

namespace {

// An EDIT control that is never shown, kept for the run, which tells what the
// boxes' margins and breaks will be before their windows are made (a form's
// layout is worked out when it is loaded; its window comes when first
// needed).
HWND MeasuringEdit()
{
    static const HWND edit = CreateWindowExW(0, L"EDIT", L"", ES_MULTILINE, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                             Instance(), nullptr);
    return edit;
}

class Memo final : public Windowed {
public:
    explicit Memo(MemoModel& model) : Windowed(model), memo_(model), brush_(CreateSolidBrush(ToColorRef(model.Color())))
    {
        MakeIfFormHasWindow();
    }

    ~Memo() override { Destroy(); }

    // Measured once: the lines and the font stay as the box was made.
    TSize ContentSize() const override
    {
        if (!measured_)
            measured_ = Measure();
        return *measured_;
    }

    bool Notify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override
    {
        if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC)
            return false;
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ToColorRef(memo_.Font().color));
        SetBkColor(dc, ToColorRef(memo_.Color()));
        result = reinterpret_cast<LRESULT>(brush_.get());
        return true;
    }

    // A box comes on screen with its text in it.
    void VisibleChanged() override
    {
        if (memo_.visible)
            TakeText();
        Windowed::VisibleChanged();
    }

private:
    TSize Measure() const
    {
        HFONT font = Font();
        int widest = 0;
        for (const std::string& line : memo_.lines)
            if (!line.empty())
                widest = std::max<int>(widest, TextSize(font, Wide(line)).cx);
        const int rows = static_cast<int>(memo_.lines.size());
        const int height = rows * TextSize(font, L"").cy;
        HWND probe = MeasuringEdit();
        if (probe == nullptr)
            return {widest, height};
        SendMessageW(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const auto margins = static_cast<DWORD>(SendMessageW(probe, EM_GETMARGINS, 0, 0));
        int width = widest + LOWORD(margins) + HIWORD(margins);
        // The control may want a pixel more than the text and its margins
        // before it keeps a row whole: it is asked, with the lines it will
        // hold, at the width that should do. The probe takes its size before
        // the text and is emptied after, so the text is broken into rows
        // once for each width tried and never at a stale one.
        const auto resize = [&] {
            SetWindowPos(probe, nullptr, 0, 0, width, height + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        };
        resize();
        SetWindowTextW(probe, Shown().c_str());
        for (int extra = 0; extra < 4; ++extra) {
            if (extra > 0)
                resize();
            if (static_cast<int>(SendMessageW(probe, EM_GETLINECOUNT, 0, 0)) <= std::max(rows, 1))
                break;
            ++width;
        }
        SetWindowTextW(probe, L"");
        return {width, height};
    }

    // The rows as the control takes them: the stored lines, CR LF between.
    std::wstring Shown() const
    {
        std::wstring text;
        for (std::size_t i = 0; i < memo_.lines.size(); ++i) {
            if (i > 0)
                text += L"\r\n";
            text += Wide(memo_.lines[i]);
        }
        return text;
    }

    void Make() override
    {
        // No border and no scroll bars, as the box is designed.
        const DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | (memo_.readOnly ? ES_READONLY : 0);
        if (!CreateSystem(ChildParams(L"EDIT", style), true))
            return;
        Made();
        // The text goes in after the font: an edit control breaks its whole
        // text again for every new font. A hidden box (the dialog shows one
        // of its six) takes it when it is shown or its text is asked for.
        if (memo_.visible)
            TakeText();
    }

    void TakeText()
    {
        if (textTaken_ || Hwnd() == nullptr)
            return;
        textTaken_ = true;
        SetWindowTextW(Hwnd(), Shown().c_str());
    }

    // Whatever reads the box's text, or its rows, reads it whole.
    static bool AsksForText(UINT msg)
    {
        return msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH || (msg >= EM_GETSEL && msg <= EM_GETIMESTATUS);
    }

    // The read-only boxes leave Tab and Enter to the dialog keys (they take
    // no tabs and no new lines), so Enter still presses the dialog's button.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (!textTaken_ && AsksForText(msg))
            TakeText();
        const LRESULT result = Windowed::HandleMessage(msg, wp, lp);
        if (msg == WM_GETDLGCODE)
            return result & ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        return result;
    }

    MemoModel& memo_;
    GdiObject<HBRUSH> brush_;
    bool textTaken_ = false;
    mutable std::optional<TSize> measured_;
};

}  // namespace

}  // namespace win32

std::unique_ptr<ControlPeer> backend::MakeMemo(MemoModel& memo)
{
    return std::make_unique<win32::Memo>(memo);
}

}  // namespace tk
