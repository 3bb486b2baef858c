// The components the forms are made of: their state lives in the model, and
// each kind's window-system side comes from the back end.
#include "toolkit/Controls.h"

#include "toolkit/Forms.h"
#include "toolkit/Model.h"

namespace {

// Fills the settings every component shares, joins the component to its
// form's list (later ones lie above) and makes its native side.
template <class M>
M& Adopt(std::unique_ptr<tk::ControlModel>& slot, tk::ControlKind kind, TForm& owner, const TControlProps& props)
{
    auto model = std::make_unique<M>(kind);
    model->owner = &owner;
    model->props = props;
    model->visible = props.visible;
    M& m = *model;
    slot = std::move(model);
    owner.Model().controls.push_back(&m);
    return m;
}

std::vector<std::string> LinesOf(TLines lines)
{
    return {lines.begin(), lines.end()};
}

template <class M, std::unique_ptr<tk::ControlPeer> (*Make)(M&)>
std::unique_ptr<tk::ControlPeer> MakeAs(tk::ControlModel& m)
{
    return Make(static_cast<M&>(m));
}

// The native side comes now where the form is realised, else with the form.
template <auto Make, class M>
void MakePeer(M& m)
{
    m.makePeer = &MakeAs<M, Make>;
    if (m.Form().realised)
        m.MakePeer();
}

// A button's glyph is loaded with its native side, when its form needs it.
std::unique_ptr<tk::ControlPeer> MakeButtonWithGlyph(tk::ButtonModel& m)
{
    m.glyph = tk::WithTransparentKey(tk::backend::LoadPixels(m.glyphName.c_str()));
    return tk::backend::MakeButton(m);
}

// The component, its form realised first.
const tk::ControlModel& Realised(const tk::ControlModel& m)
{
    m.RealiseForm();
    return m;
}

}  // namespace

TControl::TControl() = default;
TControl::~TControl() = default;

std::string TControl::Name() const
{
    return model_ ? model_->props.name : std::string();
}

TBounds TControl::BoundsRect() const
{
    return model_ ? Realised(*model_).bounds : TBounds{};
}

bool TControl::Visible() const
{
    return model_ && model_->visible;
}

void TControl::SetVisible(bool visible)
{
    if (!model_ || model_->visible == visible)
        return;
    model_->visible = visible;
    if (model_->peer)
        model_->peer->VisibleChanged();
}

std::string TControl::Hint() const
{
    return model_ ? model_->props.hint : std::string();
}

void TControl::Click()
{
    if (model_ && model_->onClick)
        model_->onClick();
}

void TControl::SetOnClick(std::function<void()> handler)
{
    if (model_)
        model_->onClick = std::move(handler);
}

void TLabel::Create(TForm& owner, const TControlProps& props, std::string_view caption, bool autoSize)
{
    auto& m = Adopt<tk::CaptionModel>(model_, tk::ControlKind::Label, owner, props);
    m.caption = std::string(caption);
    m.autoSize = autoSize;
    MakePeer<&tk::backend::MakeLabel>(m);
}

std::string TLabel::Caption() const
{
    return static_cast<const tk::CaptionModel&>(*model_).caption;
}

void TLabel::SetCaption(std::string_view caption)
{
    auto& m = static_cast<tk::CaptionModel&>(*model_);
    Realised(m);
    m.caption = std::string(caption);
    if (m.peer)
        m.peer->CaptionChanged();
    m.Place();
}

void TImage::Create(TForm& owner, const TControlProps& props, const char* picture, bool stretch)
{
    auto& m = Adopt<tk::PictureModel>(model_, tk::ControlKind::Image, owner, props);
    m.picture = picture != nullptr ? picture : "";
    m.stretch = stretch;
    MakePeer<&tk::backend::MakePicture>(m);
}

bool TImage::HasPicture() const
{
    return static_cast<const tk::PictureModel&>(Realised(*model_)).hasPicture;
}

void TMemo::Create(TForm& owner, const TControlProps& props, TLines lines, bool readOnly)
{
    auto& m = Adopt<tk::MemoModel>(model_, tk::ControlKind::Memo, owner, props);
    m.lines = LinesOf(lines);
    m.readOnly = readOnly;
    MakePeer<&tk::backend::MakeMemo>(m);
}

std::string TMemo::Text() const
{
    return static_cast<const tk::MemoModel&>(*model_).Text();
}

bool TMemo::ReadOnly() const
{
    return static_cast<const tk::MemoModel&>(*model_).readOnly;
}

void TBitBtn::Create(TForm& owner, const TControlProps& props, TBitBtnKind kind, const char* caption, const char* glyph)
{
    auto& m = Adopt<tk::ButtonModel>(model_, tk::ControlKind::Button, owner, props);
    if (kind == TBitBtnKind::bkOK) {
        // The OK kind's standard caption, glyph and result; it is the
        // window's default button.
        caption = tk::kOkCaption;
        glyph = tk::kOkGlyph;
        m.modalResult = mrOk;
        m.isDefault = true;
    }
    m.caption = caption != nullptr ? caption : "";
    m.glyphName = glyph != nullptr ? glyph : "";
    MakePeer<&MakeButtonWithGlyph>(m);
}

std::string TBitBtn::Caption() const
{
    return static_cast<const tk::ButtonModel&>(*model_).caption;
}

TModalResult TBitBtn::ModalResult() const
{
    return static_cast<const tk::ButtonModel&>(*model_).modalResult;
}

bool TBitBtn::Default() const
{
    return static_cast<const tk::ButtonModel&>(*model_).isDefault;
}

void TBevel::Create(TForm& owner, const TControlProps& props, TBevelShape, TBevelStyle style)
{
    auto& m = Adopt<tk::BevelModel>(model_, tk::ControlKind::Bevel, owner, props);
    m.style = style;
    MakePeer<&tk::backend::MakeBevel>(m);
}

void TRxLabel::Create(TForm& owner, const TControlProps& props, std::string_view caption, int shadowSize,
                      TColor shadowColor, TShadowPosition shadowPos)
{
    auto& m = Adopt<tk::CaptionModel>(model_, tk::ControlKind::ShadowLabel, owner, props);
    m.caption = std::string(caption);
    m.shadowSize = shadowSize;
    m.shadowColor = shadowColor;
    m.shadowPos = shadowPos;
    MakePeer<&tk::backend::MakeShadowLabel>(m);
}

std::string TRxLabel::Caption() const
{
    return static_cast<const tk::CaptionModel&>(*model_).caption;
}

void TSecretPanel::Create(TForm& owner, const TControlProps& props, TLines lines, int intervalMs, bool cycled,
                          bool active)
{
    auto& m = Adopt<tk::PanelModel>(model_, tk::ControlKind::Panel, owner, props);
    m.lines = LinesOf(lines);
    m.intervalMs = intervalMs;
    m.cycled = cycled;
    m.active = active;
    // The text starts moving now, whether or not the panel is ever shown.
    m.startMs = tk::ScrollClockNow();
    MakePeer<&tk::backend::MakePanel>(m);
}

bool TSecretPanel::Active() const
{
    return static_cast<const tk::PanelModel&>(*model_).active;
}

int TSecretPanel::Offset() const
{
    return static_cast<const tk::PanelModel&>(Realised(*model_)).Offset();
}

int TSecretPanel::CycleLength() const
{
    return static_cast<const tk::PanelModel&>(Realised(*model_)).CycleLength();
}
