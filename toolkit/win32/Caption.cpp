// Labels and shadowed labels: a caption the form paints, in the component's
// font, at its natural width (the window's scale makes room for it).
#include <memory>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/Gdi.h"

namespace tk {

namespace win32 {

namespace {

constexpr UINT kCaptionFlags = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;

class Label : public Painted {
public:
    explicit Label(CaptionModel& model) : Painted(model), caption_(model) {}

    TSize ContentSize() const override
    {
        const SIZE size = TextSize(Font(), Wide(caption_.caption));
        return {size.cx, size.cy};
    }

    void Paint(HDC dc) const override
    {
        Selected font(dc, Font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColorRef(caption_.Font().color));
        Draw(dc, 0, 0);
    }

protected:
    // The caption with its top left at (dx, dy) from the box's.
    void Draw(HDC dc, int dx, int dy) const
    {
        RECT rc = Rect();
        OffsetRect(&rc, dx, dy);
        const std::wstring text = Wide(caption_.caption);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, kCaptionFlags);
    }

    CaptionModel& caption_;
};

class ShadowLabel final : public Label {
public:
    using Label::Label;

    TSize ContentSize() const override
    {
        TSize size = Label::ContentSize();
        size.width += caption_.shadowSize;
        return size;
    }

    void Paint(HDC dc) const override
    {
        const CaptionModel::Offsets at = caption_.ShadowOffsets();
        Selected font(dc, Font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColorRef(caption_.shadowColor));
        Draw(dc, at.shadowX, at.shadowY);
        SetTextColor(dc, ToColorRef(caption_.Font().color));
        Draw(dc, at.textX, at.textY);
    }
};

}  // namespace

}  // namespace win32

std::unique_ptr<ControlPeer> backend::MakeLabel(CaptionModel& label)
{
    return std::make_unique<win32::Label>(label);
}

std::unique_ptr<ControlPeer> backend::MakeShadowLabel(CaptionModel& label)
{
    return std::make_unique<win32::ShadowLabel>(label);
}

}  // namespace tk
