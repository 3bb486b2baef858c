// The menu bar, its items and the image list: their state in the model, their
// native side from the back end.
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Model.h"

TImageList::TImageList() : model_(std::make_unique<tk::ImageListModel>()) {}
TImageList::~TImageList() = default;

void TImageList::Create(const char* strip, const char* mask, int width, int height)
{
    model_->width = width;
    model_->height = height;
    model_->images = tk::CutStrip(tk::backend::LoadPixels(strip), tk::backend::LoadPixels(mask), width, height);
}

int TImageList::Count() const
{
    return static_cast<int>(model_->images.size());
}

TMenuItem::TMenuItem() : model_(std::make_unique<tk::MenuItemModel>()) {}

TMenuItem::~TMenuItem()
{
    // The native item goes before its parent's.
    model_->peer.reset();
}

void TMenuItem::Create(TMenuItem& parent, const char* caption, bool isDefault, int imageIndex, TShortCut shortCut,
                       const TImageList* images)
{
    tk::MenuItemModel& me = *model_;
    tk::MenuItemModel& up = parent.Model();
    me.form = up.form;
    me.parent = &up;
    me.caption = caption != nullptr ? caption : "";
    me.isDefault = isDefault;
    me.imageIndex = imageIndex;
    me.shortCut = shortCut;
    me.images = images != nullptr ? &images->Model() : nullptr;
    up.children.push_back(this);
    if (me.form != nullptr)
        me.peer = tk::backend::MakeMenuItem(me);
}

void TMenuItem::SetOnClick(std::function<void()> handler)
{
    model_->onClick = std::move(handler);
}

std::string TMenuItem::Caption() const
{
    return model_->caption;
}

bool TMenuItem::Default() const
{
    return model_->isDefault;
}

bool TMenuItem::IsSeparator() const
{
    return model_->IsSeparator();
}

int TMenuItem::ImageIndex() const
{
    return model_->imageIndex;
}

TShortCut TMenuItem::ShortCut() const
{
    return model_->shortCut;
}

int TMenuItem::Count() const
{
    return static_cast<int>(model_->children.size());
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return model_->children[static_cast<std::size_t>(index)];
}

void TMenuItem::Click()
{
    model_->Choose();
}

void TMainMenu::Create(TForm& owner)
{
    tk::MenuItemModel& root = root_.Model();
    root.form = &owner.Model();
    root.isBar = true;
    owner.Model().menu = &root;
    root.peer = tk::backend::MakeMenuBar(root);
    // A window not realised yet lays its menu bar out when it is.
    if (owner.Model().realised && owner.Model().peer)
        owner.Model().peer->LayoutChanged();
}
