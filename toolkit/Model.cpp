// The component model's rules, the same on every window system.
#include "toolkit/Model.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ScrollMath.h"

namespace tk {

// ------------------------------------------------------------- components

ControlModel::~ControlModel()
{
    if (owner != nullptr) {
        auto& list = owner->Model().controls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    peer.reset();
}

FormModel& ControlModel::Form() const
{
    return owner->Model();
}

const TFont& ControlModel::Font() const
{
    return props.font ? *props.font : Form().props.font;
}

TColor ControlModel::Color() const
{
    return props.color ? *props.color : Form().props.color;
}

bool ControlModel::HasOwnHint() const
{
    return props.hint[0] != '\0';
}

std::string ControlModel::HintText() const
{
    const FormModel& form = Form();
    if (!props.showHint.value_or(form.props.showHint))
        return {};
    return HasOwnHint() ? props.hint : form.props.hint;
}

void ControlModel::UserClick()
{
    if (owner != nullptr && !TakesInput(Form()))
        return;
    if (onClick)
        onClick();
}

void ControlModel::Place()
{
    const FormModel& form = Form();
    if (props.alignClient) {
        const TSize client = form.ClientDesignSize();
        bounds = {0, 0, form.Scaled(client.width), form.Scaled(client.height)};
    } else {
        bounds = form.Scaled(props.bounds);
    }
    if (peer)
        peer->BoundsChanged();
}

void ControlModel::MakePeer()
{
    if (peer || makePeer == nullptr)
        return;
    // The box first, as the declaration gives it: the peer is made in it.
    bounds = Form().Scaled(props.bounds);
    peer = makePeer(*this);
    Place();
}

void ControlModel::RealiseForm() const
{
    if (owner != nullptr)
        Form().Realise();
}

CaptionModel::Offsets CaptionModel::ShadowOffsets() const
{
    const int s = shadowSize;
    int dx = 0;
    int dy = 0;
    switch (shadowPos) {
        case TShadowPosition::spLeftTop: dx = -s, dy = -s; break;
        case TShadowPosition::spLeftBottom: dx = -s, dy = s; break;
        case TShadowPosition::spRightBottom: dx = s, dy = s; break;
        case TShadowPosition::spRightTop: dx = s, dy = -s; break;
    }
    const int textX = std::max(0, -dx);
    const int textY = std::max(0, -dy);
    return {textX, textY, textX + dx, textY + dy};
}

void CaptionModel::Place()
{
    bounds = Form().Scaled(props.bounds);
    if (autoSize && peer) {
        // The designed box stays where the caption fits; where the font
        // draws it wider, the box grows right and down. The designed boxes
        // are one text height high, so a shadow's row beneath a descender
        // falls outside them and is not grown for.
        TSize content = peer->NaturalSize();
        if (content.width > bounds.width)
            content = peer->ContentSizeWithin(bounds.width);
        bounds.width = std::max(bounds.width, content.width);
        bounds.height = std::max(bounds.height, content.height);
    }
    if (peer)
        peer->BoundsChanged();
}

bool PictureModel::IsIcon() const
{
    return picture.size() > 4 && picture.compare(picture.size() - 4, 4, ".ico") == 0;
}

std::string MemoModel::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

void ButtonModel::Press()
{
    if (owner != nullptr && !TakesInput(Form()))
        return;
    if (modalResult != mrNone && owner != nullptr)
        owner->SetModalResult(modalResult);
    if (onClick)
        onClick();
}

int PanelModel::CycleLength() const
{
    return bounds.height + static_cast<int>(lines.size()) * lineHeight;
}

int PanelModel::Offset() const
{
    if (!active)
        return 0;
    return ScrollOffsetAt(ScrollClockNow() - startMs, intervalMs, CycleLength(), cycled);
}

int PanelModel::MsToNextStep() const
{
    return ::MsToNextStep(ScrollClockNow() - startMs, intervalMs);
}

// ------------------------------------------------------------------- menus

const Pixels* ImageListModel::Image(int index) const
{
    if (index < 0 || index >= static_cast<int>(images.size()))
        return nullptr;
    return &images[static_cast<std::size_t>(index)];
}

std::string MenuItemModel::MenuText() const
{
    const std::string keys = ShortCutText(shortCut);
    return keys.empty() ? caption : caption + "\t" + keys;
}

char MenuItemModel::AccessKey() const
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1];
        ++i;
    }
    return 0;
}

void MenuItemModel::Choose()
{
    if (onClick)
        onClick();
}

// -------------------------------------------------------------------- forms

int FormModel::Scaled(int v) const
{
    return static_cast<int>(std::lround(v * layoutScale));
}

TBounds FormModel::Scaled(const TBounds& b) const
{
    // Each edge is scaled on its own, so boxes that meet in the design meet
    // when scaled, and a box's size follows from its edges.
    const int left = Scaled(b.left);
    const int top = Scaled(b.top);
    return {left, top, Scaled(b.left + b.width) - left, Scaled(b.top + b.height) - top};
}

TSize FormModel::ClientDesignSize() const
{
    return {props.clientWidth, props.clientHeight};
}

ButtonModel* FormModel::DefaultButton() const
{
    for (ControlModel* c : controls)
        if (c->kind == ControlKind::Button && static_cast<ButtonModel*>(c)->isDefault)
            return static_cast<ButtonModel*>(c);
    return nullptr;
}

ButtonModel* FormModel::EnterTarget(const ControlModel* focused) const
{
    ButtonModel* target = nullptr;
    if (focused != nullptr && focused->kind == ControlKind::Button)
        target = const_cast<ButtonModel*>(static_cast<const ButtonModel*>(focused));
    else
        target = DefaultButton();
    return target != nullptr && target->visible ? target : nullptr;
}

std::vector<ControlModel*> FormModel::TabOrder() const
{
    std::vector<ControlModel*> order;
    for (ControlModel* c : controls)
        if (c->TakesFocus())
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlModel* a, const ControlModel* b) { return a->props.tabOrder < b->props.tabOrder; });
    return order;
}

void FormModel::CloseRequested()
{
    if (isMain) {
        // The main window ends the program, whatever else is open.
        backend::QuitEventLoop(0);
        return;
    }
    if (inModal)
        peer->EndModal();
    else
        peer->Hide();
}

namespace {

bool Overlap(int a0, int a1, int b0, int b1)
{
    return a0 < b1 && b0 < a1;
}

// The designed room an auto-sized caption has to grow into: to the right up
// to the nearest component beside it in its row, and down to the nearest one
// beneath it; else to the edge of the frame it sits in; else to the window's
// edge.
TSize RoomFor(const FormModel& form, const ControlModel& c)
{
    const TBounds& me = c.props.bounds;
    int right = form.props.clientWidth;
    int bottom = form.props.clientHeight;
    for (const ControlModel* other : form.controls) {
        if (other == &c || other->props.alignClient)
            continue;
        const TBounds& o = other->props.bounds;
        const bool beside = Overlap(me.top, me.top + me.height, o.top, o.top + o.height);
        const bool beneath = Overlap(me.left, me.left + me.width, o.left, o.left + o.width);
        if (other->kind == ControlKind::Bevel) {
            const bool inside = o.left <= me.left && o.left + o.width > me.left && o.top <= me.top &&
                                o.top + o.height > me.top;
            if (inside) {
                right = std::min(right, o.left + o.width);
                bottom = std::min(bottom, o.top + o.height);
            }
            continue;
        }
        if (beside && o.left > me.left)
            right = std::min(right, o.left);
        if (beneath && o.top > me.top)
            bottom = std::min(bottom, o.top);
    }
    return {right - me.left, bottom - me.top};
}

// What each component's content needs of the window's scale.
std::vector<ContentNeed> ContentNeeds(const FormModel& form)
{
    std::vector<ContentNeed> needs;
    for (const ControlModel* c : form.controls) {
        if (!c->peer)
            continue;
        TSize content = c->peer->NaturalSize();
        if (content.width <= 0 && content.height <= 0)
            continue;
        TSize designed{c->props.bounds.width, c->props.bounds.height};
        if (c->props.alignClient)
            designed = form.ClientDesignSize();
        switch (c->kind) {
            case ControlKind::Label:
            case ControlKind::ShadowLabel:
                if (static_cast<const CaptionModel*>(c)->autoSize)
                    designed = RoomFor(form, *c);
                break;
            case ControlKind::Panel:
                designed.height = 0;  // the text scrolls through; only its width must fit
                break;
            default: break;
        }
        // The scale is never below the font's, so a content whose natural
        // width fits at that scale raises it no further, however narrow it
        // could be drawn.
        if (designed.width > 0 && content.width > designed.width * form.fontScale)
            content = c->peer->ContentSize();
        needs.push_back({content, designed});
    }
    return needs;
}

}  // namespace

void FormModel::Layout()
{
    // In the faces the layout was drawn in, at their own size, every designed
    // number holds by definition (the information window's widest line runs
    // a pixel past its panel in one of them, as it did when designed), so
    // nothing needs measuring.
    const bool asDesigned = fontScale == 1.0 && backend::DesignedFacesInUse();
    layoutScale = asDesigned ? 1.0 : LayoutScaleFor(fontScale, ContentNeeds(*this));
    for (ControlModel* c : controls)
        c->Place();
    if (peer)
        peer->LayoutChanged();
}

void FormModel::Realise()
{
    if (realised)
        return;
    realised = true;
    // Layouts were designed for a window font of a given text height; when
    // the font measures otherwise here, the window is scaled (see Layout).
    fontScale = FontScaleFor(backend::DesignFontTextHeight(props.font), props.designTextHeight);
    layoutScale = fontScale;
    if (peer)
        peer->PropsApplied();
    // In creation order, as a window realised at once makes them.
    for (ControlModel* c : controls)
        c->MakePeer();
    if (loaded)
        Layout();
}

// ------------------------------------------------------------------- rules

bool ModalRunActive()
{
    if (Application == nullptr)
        return false;
    for (TForm* f : Application->Forms())
        if (f->Model().inModal)
            return true;
    return false;
}

bool TakesInput(const FormModel& form)
{
    if (Application == nullptr)
        return true;
    for (TForm* f : Application->Forms())
        if (f->Model().inModal && &f->Model() != &form)
            return false;
    return true;
}

namespace {
MenuItemModel* FindShortCut(MenuItemModel& item, TShortCut shortCut)
{
    for (TMenuItem* child : item.children) {
        MenuItemModel& m = child->Model();
        if (m.shortCut == shortCut && !m.IsSeparator())
            return &m;
        if (MenuItemModel* found = FindShortCut(m, shortCut))
            return found;
    }
    return nullptr;
}
}  // namespace

bool RunShortCut(TShortCut shortCut)
{
    if (shortCut == 0 || Application == nullptr || Application->MainForm() == nullptr || ModalRunActive())
        return false;
    MenuItemModel* menu = Application->MainForm()->Model().menu;
    MenuItemModel* item = menu != nullptr ? FindShortCut(*menu, shortCut) : nullptr;
    if (item == nullptr)
        return false;
    item->Choose();
    return true;
}

KeyChord ChordOf(TShortCut shortCut)
{
    return {shortCut & 0xFF, (shortCut & scShift) != 0, (shortCut & scCtrl) != 0, (shortCut & scAlt) != 0};
}

TShortCut ShortCutOf(const KeyChord& chord)
{
    if (chord.virtualKey <= 0 || chord.virtualKey > 0xFF)
        return 0;
    return static_cast<TShortCut>(chord.virtualKey | (chord.shift ? scShift : 0) | (chord.ctrl ? scCtrl : 0) |
                                  (chord.alt ? scAlt : 0));
}

std::string ShortCutText(TShortCut shortCut)
{
    const KeyChord chord = ChordOf(shortCut);
    const int vk = chord.virtualKey;
    std::string key;
    if (vk >= 0x70 && vk <= 0x87)
        key = 'F' + std::to_string(vk - 0x70 + 1);
    else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        key = std::string(1, static_cast<char>(vk));
    else
        return {};
    std::string text;
    if (chord.shift)
        text += "Shift+";
    if (chord.ctrl)
        text += "Ctrl+";
    if (chord.alt)
        text += "Alt+";
    return text + key;
}

double FontScaleFor(int textHeight, int designTextHeight)
{
    if (textHeight <= 0 || designTextHeight <= 0 || textHeight == designTextHeight)
        return 1.0;
    return static_cast<double>(textHeight) / designTextHeight;
}

double LayoutScaleFor(double fontScale, const std::vector<ContentNeed>& needs)
{
    double scale = fontScale;
    for (const ContentNeed& n : needs) {
        if (n.designed.width > 0 && n.content.width > 0)
            scale = std::max(scale, static_cast<double>(n.content.width) / n.designed.width);
        if (n.designed.height > 0 && n.content.height > 0)
            scale = std::max(scale, static_cast<double>(n.content.height) / n.designed.height);
    }
    return scale;
}

std::string WithoutAccessMarks(std::string_view caption)
{
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && ++i == caption.size())
            break;
        plain += caption[i];
    }
    return plain;
}

std::string AccessibleName(const ControlModel& control)
{
    switch (control.kind) {
        case ControlKind::Label:
        case ControlKind::ShadowLabel: return static_cast<const CaptionModel&>(control).caption;
        case ControlKind::Image: return control.HasOwnHint() ? control.props.hint : std::string();
        case ControlKind::Button: return WithoutAccessMarks(static_cast<const ButtonModel&>(control).caption);
        case ControlKind::Memo: {
            // A text box has no caption of its own. Its window tells what it
            // holds: the declared caption names the kind of text, and the
            // caption shown now, where it differs, names its subject.
            const FormModel& form = control.Form();
            const std::string kind = form.props.caption;
            if (form.caption.empty() || form.caption == kind)
                return kind;
            return kind.empty() ? form.caption : kind + " of " + form.caption;
        }
        default: return {};
    }
}

std::string AccessibleDescription(const FormModel& form)
{
    std::string description;
    for (const ControlModel* c : form.controls) {
        if (!c->props.describesForm || !c->visible)
            continue;
        const std::string name = AccessibleName(*c);
        if (name.empty())
            continue;
        if (!description.empty())
            description += ' ';
        description += name;
    }
    return description;
}

namespace {
ScrollClock& Clock()
{
    static ScrollClock clock;
    return clock;
}
}  // namespace

void SetScrollClock(ScrollClock clock)
{
    Clock() = std::move(clock);
}

std::int64_t ScrollClockNow()
{
    if (Clock())
        return Clock()();
    return backend::SystemClockMs();
}

}  // namespace tk
