// Pictures and bevels: drawn by their form, in their box.
#include <memory>

#include "toolkit/win32/Component.h"
#include "toolkit/win32/Gdi.h"

namespace tk {

namespace win32 {

namespace {

class Picture final : public Painted {
public:
    explicit Picture(PictureModel& model) : Painted(model), picture_(model)
    {
        if (model.IsIcon()) {
            // The icon's own 32-pixel image, whatever the screen's icon size.
            icon_ = SharedIcon(model.picture.c_str(), 32);
            model.hasPicture = icon_ != nullptr;
        } else {
            pixels_ = backend::LoadPixels(model.picture.c_str());
            model.hasPicture = !pixels_.empty();
        }
    }

    void Paint(HDC dc) const override
    {
        const RECT rc = Rect();
        if (icon_ != nullptr) {
            // An icon is drawn unscaled at the top left.
            DrawIconEx(dc, rc.left, rc.top, icon_, 0, 0, 0, nullptr, DI_NORMAL);
            return;
        }
        if (pixels_.empty())
            return;
        const int w = picture_.stretch ? rc.right - rc.left : pixels_.width;
        const int h = picture_.stretch ? rc.bottom - rc.top : pixels_.height;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
        DrawPixels(dc, pixels_, rc.left, rc.top, w, h);
        RestoreDC(dc, saved);
    }

private:
    PictureModel& picture_;
    HICON icon_ = nullptr;  // shared, not owned
    Pixels pixels_;
};

class Bevel final : public Painted {
public:
    explicit Bevel(BevelModel& model) : Painted(model), bevel_(model) {}

    void Paint(HDC dc) const override
    {
        RECT rc = Rect();
        DrawEdge(dc, &rc, bevel_.style == TBevelStyle::bsLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }

private:
    BevelModel& bevel_;
};

}  // namespace

}  // namespace win32

std::unique_ptr<ControlPeer> backend::MakePicture(PictureModel& picture)
{
    return std::make_unique<win32::Picture>(picture);
}

std::unique_ptr<ControlPeer> backend::MakeBevel(BevelModel& bevel)
{
    return std::make_unique<win32::Bevel>(bevel);
}

}  // namespace tk
