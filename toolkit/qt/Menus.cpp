// The menu bar and its items on Qt Widgets.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/Support.h"

namespace tk {

namespace {

constexpr char kMenuItemProperty[] = "zelloryMenuItem";

class MenuBarPeer : public MenuItemPeer {
public:
    explicit MenuBarPeer(MenuItemModel& root)
    {
        QtFormPeer& form = PeerOf(*root.form);
        form.menuBar = new QMenuBar(form.window);
        form.menuBar->setNativeMenuBar(false);
        bar = form.menuBar;
    }
    QMenuBar* bar = nullptr;  // owned by the window
};

// An item, or a group with its menu. The item carries its shortcut, which
// the menu shows and a screen reader reads; it takes effect only inside the
// open menu. Everywhere else the keys are the model's, for every window of
// the program.
class ItemPeer : public MenuItemPeer {
public:
    explicit ItemPeer(MenuItemModel& item)
    {
        MenuItemModel& up = *item.parent;
        const QString text = FromAnsi(item.caption);
        if (up.isBar) {
            submenu = static_cast<MenuBarPeer&>(*up.peer).bar->addMenu(text);
            action = submenu->menuAction();
        } else {
            auto& parent = static_cast<ItemPeer&>(*up.peer);
            if (parent.submenu == nullptr) {
                parent.submenu = new QMenu(qobject_cast<QWidget*>(parent.action->parent()));
                parent.action->setMenu(parent.submenu);
            }
            action = item.IsSeparator() ? parent.submenu->addSeparator() : parent.submenu->addAction(text);
        }
        action->setProperty(kMenuItemProperty, QVariant::fromValue(static_cast<void*>(&item)));
        if (item.isDefault) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        if (item.images != nullptr)
            if (const Pixels* picture = item.images->Image(item.imageIndex))
                action->setIcon(QIcon(QPixmap::fromImage(ToQImage(*picture))));
        if (item.shortCut != 0) {
            action->setShortcut(KeySequenceOf(item.shortCut));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        QObject::connect(action, &QAction::triggered, action, [&item] { item.Choose(); });
    }
    QMenu* submenu = nullptr;  // owned by its parent widget
    QAction* action = nullptr;
};

}  // namespace

std::unique_ptr<MenuItemPeer> backend::MakeMenuBar(MenuItemModel& root)
{
    return std::make_unique<MenuBarPeer>(root);
}

std::unique_ptr<MenuItemPeer> backend::MakeMenuItem(MenuItemModel& item)
{
    if (item.parent == nullptr || !item.parent->peer)
        return nullptr;
    return std::make_unique<ItemPeer>(item);
}

QAction* ActionOf(const MenuItemModel& item)
{
    return item.peer && !item.isBar ? static_cast<ItemPeer&>(*item.peer).action : nullptr;
}

MenuItemModel* ModelOfAction(const QAction* action)
{
    return action != nullptr ? static_cast<MenuItemModel*>(action->property(kMenuItemProperty).value<void*>())
                             : nullptr;
}

QMenu* SubmenuOf(const MenuItemModel& item)
{
    return item.peer && !item.isBar ? static_cast<ItemPeer&>(*item.peer).submenu : nullptr;
}

}  // namespace tk
