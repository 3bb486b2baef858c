// The menu bar, its items and the image list on Qt Widgets.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Impl.h"

namespace tk {

// A virtual-key code and its modifier flags as a key sequence.
QKeySequence ToKeySequence(TShortCut shortCut)
{
    if (shortCut == 0)
        return {};
    const int vk = shortCut & 0xFF;
    int key = 0;
    if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key_F1 + (vk - 0x70);
    else if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
        key = vk;  // digits and letters share their codes with Qt's
    else
        return {};
    Qt::KeyboardModifiers mods;
    if (shortCut & scShift)
        mods |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        mods |= Qt::ControlModifier;
    if (shortCut & scAlt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

}  // namespace tk

TImageList::TImageList() : impl_(std::make_unique<tk::ImageListImpl>()) {}
TImageList::~TImageList() = default;

void TImageList::Create(const char* strip, const char* mask, int width, int height)
{
    const QImage image = tk::LoadPicture(strip);
    const QImage maskImage = tk::LoadPicture(mask);
    if (image.isNull() || width <= 0 || height <= 0)
        return;
    const bool masked = !maskImage.isNull() && maskImage.size() == image.size();
    for (int y = 0; y + height <= image.height(); y += height) {
        for (int x = 0; x + width <= image.width(); x += width) {
            const QImage cell = image.copy(x, y, width, height);
            // White in the mask is transparent, black is the picture.
            const QImage cellMask = masked ? maskImage.copy(x, y, width, height) : QImage();
            impl_->images.push_back(QPixmap::fromImage(tk::WithTransparency(
                cell, [&](int cx, int cy) { return masked && qGray(cellMask.pixel(cx, cy)) > 127; })));
        }
    }
}

int TImageList::Count() const
{
    return static_cast<int>(impl_->images.size());
}

TMenuItem::TMenuItem() : impl_(std::make_unique<tk::MenuItemImpl>()) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::Create(TMenuItem& parent, const char* caption, bool isDefault, int imageIndex, TShortCut shortCut,
                       const TImageList* images)
{
    tk::MenuItemImpl& me = *impl_;
    tk::MenuItemImpl& up = *parent.impl_;
    me.caption = caption;
    me.isDefault = isDefault;
    me.imageIndex = imageIndex;
    me.shortCut = shortCut;
    const QString text = tk::FromAnsi(caption);

    if (up.bar != nullptr) {
        me.submenu = up.bar->addMenu(text);
        me.action = me.submenu->menuAction();
    } else {
        if (up.submenu == nullptr) {
            up.submenu = new QMenu(qobject_cast<QWidget*>(up.action->parent()));
            up.action->setMenu(up.submenu);
        }
        me.action = me.caption == "-" ? up.submenu->addSeparator() : up.submenu->addAction(text);
    }
    up.children.push_back(this);

    if (isDefault) {
        QFont font = me.action->font();
        font.setBold(true);
        me.action->setFont(font);
    }
    if (images != nullptr && imageIndex >= 0 && imageIndex < images->Count())
        me.action->setIcon(QIcon(images->Impl()->images[static_cast<std::size_t>(imageIndex)]));
    if (shortCut != 0)
        me.action->setShortcut(tk::ToKeySequence(shortCut));
    tk::MenuItemImpl* impl = impl_.get();
    QObject::connect(me.action, &QAction::triggered, me.action, [impl] {
        if (impl->onClick)
            impl->onClick();
    });
}

void TMenuItem::SetOnClick(std::function<void()> handler)
{
    impl_->onClick = std::move(handler);
}
std::string TMenuItem::Caption() const
{
    return impl_->caption;
}
bool TMenuItem::Default() const
{
    return impl_->isDefault;
}
bool TMenuItem::IsSeparator() const
{
    return impl_->caption == "-";
}
int TMenuItem::ImageIndex() const
{
    return impl_->imageIndex;
}
TShortCut TMenuItem::ShortCut() const
{
    return impl_->shortCut;
}
int TMenuItem::Count() const
{
    return static_cast<int>(impl_->children.size());
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return impl_->children[static_cast<std::size_t>(index)];
}

void TMenuItem::Click()
{
    if (impl_->action != nullptr)
        impl_->action->trigger();
}

void TMainMenu::Create(TForm& owner)
{
    tk::FormImpl& form = *owner.Impl();
    form.menuBar = new QMenuBar(form.window);
    form.menuBar->setNativeMenuBar(false);
    root_.Impl()->bar = form.menuBar;
    form.UpdateFixedSize();
}
