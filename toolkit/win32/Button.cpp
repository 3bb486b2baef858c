// Bitmap buttons: the system's BUTTON, drawn by the program (the glyph and
// the caption side by side) and pressed through the model.
#include <memory>
#include <string>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/Gdi.h"

namespace tk {

namespace win32 {

namespace {

class Button final : public Windowed {
public:
    explicit Button(ButtonModel& model) : Windowed(model), button_(model) { MakeIfFormHasWindow(); }
    ~Button() override { Destroy(); }

    bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override
    {
        if (msg == WM_DRAWITEM) {
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            result = TRUE;
            return true;
        }
        if (msg != WM_COMMAND)
            return false;
        if (HIWORD(wp) == BN_CLICKED)
            button_.Press();
        result = 0;
        return true;
    }

private:
    void Make() override
    {
        Params params = ChildParams(L"BUTTON", BS_OWNERDRAW);
        const std::wstring caption = Wide(button_.caption);
        params.title = caption.c_str();
        // Bound, so that readers asking the window are answered from the model.
        if (CreateSystem(params, true))
            Made();
    }

    // Whether Enter would press this button now: the focused one, else the
    // default one.
    bool EnterPresses() const
    {
        const Component* focused = Form().ComponentOf(GetFocus());
        return button_.Form().EnterTarget(focused != nullptr ? &focused->Model() : nullptr) == &button_;
    }

    void Draw(const DRAWITEMSTRUCT& dis) const
    {
        HDC dc = dis.hDC;
        RECT rc = dis.rcItem;
        const bool pushed = (dis.itemState & ODS_SELECTED) != 0;
        const bool focused = (dis.itemState & ODS_FOCUS) != 0;
        // The button Enter would press wears a dark outer frame.
        if (focused || EnterPresses()) {
            FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&rc, -1, -1);
        }
        DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0));
        if (pushed)
            FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));

        // The glyph and the caption, side by side, centred together.
        Selected font(dc, Font());
        const std::wstring text = Wide(button_.caption);
        SIZE textSize{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &textSize);
        constexpr int kSpacing = 4;
        const Pixels& glyph = button_.glyph;
        const int glyphWidth = glyph.empty() ? 0 : glyph.width;
        const int total = glyphWidth + (glyphWidth > 0 && !text.empty() ? kSpacing : 0) + textSize.cx;
        const int shift = pushed ? 1 : 0;
        int x = dis.rcItem.left + (dis.rcItem.right - dis.rcItem.left - total) / 2 + shift;
        const int midY = (dis.rcItem.top + dis.rcItem.bottom) / 2 + shift;
        if (glyphWidth > 0) {
            DrawPixels(dc, glyph, x, midY - glyph.height / 2, glyph.width, glyph.height);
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

    ButtonModel& button_;
};

}  // namespace

}  // namespace win32

std::unique_ptr<ControlPeer> backend::MakeButton(ButtonModel& button)
{
    return std::make_unique<win32::Button>(button);
}

}  // namespace tk
