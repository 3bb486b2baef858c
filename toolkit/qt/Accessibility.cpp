#include "toolkit/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/Widgets.h"

namespace tk {

bool BlockedByModal(const QWidget* widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || widget == nullptr)
        return false;
    // A menu pops up as a window of its own; it belongs to the window whose
    // menu bar opened it.
    const QWidget* w = widget;
    while (qobject_cast<const QMenu*>(w->window()) != nullptr && w->window()->parentWidget() != nullptr)
        w = w->window()->parentWidget();
    return w->window() != modal;
}

void NotifyModalChanged(QWidget* window)
{
    QAccessible::State changed;
    changed.modal = true;
    QAccessibleStateChangeEvent event(window, changed);
    QAccessible::updateAccessibility(&event);
}

namespace {

// Text as a screen reader speaks it: "&About..." reads "About...", and "&&"
// is a plain ampersand.
QString WithoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 >= text.size())
                break;
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

// A command a screen reader asks for runs from the event loop, so that the
// request returns at once even when the command opens a modal dialog, and only
// if nothing has blocked the window in the meantime. The widget may be gone
// by then.
template <typename Object, typename Run>
void RunFromEventLoop(Object* object, const QWidget* host, Run run)
{
    QPointer<Object> target = object;
    QPointer<const QWidget> window = host;
    QTimer::singleShot(0, object, [target, window, run] {
        if (target && window && !BlockedByModal(window))
            run(target.data());
    });
}

// A picture with no click handler and no hint of its own is decoration (the
// coins between the main window's sponsors): screen readers skip it.
bool IsDecoration(const QObject* object)
{
    const auto* label = qobject_cast<const ClickLabel*>(object);
    return label != nullptr && !label->model().onClick && !label->pixmap().isNull() &&
           label->toolTip().isEmpty();
}

// The program's windows: a frame, or a dialog for those with a dialog frame,
// named by the caption and modal while their modal run lasts.
class FormWindowAccessible : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(FormWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return form().props.borderStyle == TFormBorderStyle::bsDialog ? QAccessible::Dialog : QAccessible::Window;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (form().inModal && widget()->isModal())
            s.modal = true;
        return s;
    }

private:
    const FormModel& form() const { return static_cast<FormWindow*>(widget())->peer().model; }
};

// A form's client area, holding its components in their declared order,
// decoration left out.
class ClientAccessible : public QAccessibleWidget {
public:
    explicit ClientAccessible(ClientArea* client) : QAccessibleWidget(client, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(Components().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> list = Components();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        return static_cast<int>(Components().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Components() const
    {
        QList<QWidget*> list;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w != nullptr && !w->isWindow() && qobject_cast<QMenu*>(w) == nullptr && !IsDecoration(w))
                list << w;
        }
        return list;
    }
};

// A label the mouse can click is a link to a screen reader: it has the
// label's text for its name and a press action that runs the same handler as
// a click. It stays out of the keyboard focus chain, as it is for the mouse;
// the menu offers every command to the keyboard.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        if (clickable())
            return QAccessible::Link;
        return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        // The labels hold plain text, so an ampersand in it is meant to be
        // read out, not a mnemonic marker to strip. A picture has no text and
        // is named by its hint, if it has one.
        if (!label()->text().isEmpty())
            return label()->text();
        return label()->toolTip();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (clickable())
            s.linked = true;
        if (BlockedByModal(widget()))
            s.disabled = true;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // A disabled or blocked label gets no mouse clicks, so it gets no
        // press either.
        if (!pressable())
            return;
        // The press is the model's, refused if a modal run has begun since
        // it was asked for.
        RunFromEventLoop(label(), label(), [](ClickLabel* target) {
            if (target->isEnabled())
                target->model().UserClick();
        });
    }

private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
    bool clickable() const { return static_cast<bool>(label()->model().onClick); }
    bool pressable() const { return clickable() && widget()->isEnabled() && !BlockedByModal(widget()); }
};

// The bitmap buttons, pressed by a screen reader as by the mouse.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(BitButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutMnemonic(button()->text());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isDefault())
            s.defaultButton = true;
        if (button()->isDown())
            s.pressed = true;
        if (BlockedByModal(widget()))
            s.disabled = true;
        return s;
    }

    QStringList actionNames() const override
    {
        if (BlockedByModal(widget()) || !widget()->isEnabled())
            return {};
        QStringList names = QAccessibleWidget::actionNames();
        names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (!actionNames().contains(actionName))
            return;
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        RunFromEventLoop(button(), button(), [](BitButton* target) {
            if (target->isEnabled() && target->isVisible())
                target->click();
        });
    }

private:
    BitButton* button() const { return static_cast<BitButton*>(widget()); }
};

// The shadowed captions paint their text themselves, so a screen reader
// would find nothing in them without this: they read as plain text.
class ShadowLabelAccessible : public QAccessibleWidget {
public:
    explicit ShadowLabelAccessible(ShadowLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<ShadowLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The scrolling text offers its whole text, one line after another, as
// read-only text, so a reader can go through it at its own pace while it
// scrolls past on the screen.
class ScrollPanelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ScrollPanelAccessible(ScrollPanel* panel) : QAccessibleWidget(panel, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.editable = false;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return All();
        return QAccessibleWidget::text(t);
    }

    // Text interface: nothing can be selected or changed.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return cursor_; }
    void setCursorPosition(int position) override { cursor_ = std::clamp(position, 0, characterCount()); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = All();
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        const int end = endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(All().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString All() const { return static_cast<ScrollPanel*>(widget())->lines().join(QLatin1Char('\n')); }
    int cursor_ = 0;
};

// An item of a menu bar or of a menu. Choosing it runs its command from the
// event loop, not inside the screen reader's request, so the request returns
// at once even when the command runs a modal dialog; while a modal run blocks
// the window, the item offers nothing to press.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return action_ && owner_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override
    {
        for (QWidget* w = owner_; w != nullptr; w = w->parentWidget())
            if (QWindow* handle = w->windowHandle())
                return handle;
        return nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
    int childCount() const override { return action_->menu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && action_->menu() != nullptr ? QAccessible::queryAccessibleInterface(action_->menu())
                                                        : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && action_->menu() != nullptr && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* submenu = child(0);
        return submenu != nullptr && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (action_->isSeparator())
            return {};
        switch (t) {
            case QAccessible::Name: return WithoutMnemonic(action_->text());
            case QAccessible::Accelerator: return action_->shortcut().toString(QKeySequence::NativeText);
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        QRect r;
        if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            r = menu->actionGeometry(action_);
        else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            r = bar->actionGeometry(action_);
        if (r.isNull())
            return {};
        return {owner_->mapToGlobal(r.topLeft()), r.size()};
    }

    QAccessible::Role role() const override
    {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!owner_->isVisible() || !action_->isVisible())
            s.invisible = true;
        if (!action_->isEnabled() || BlockedByModal(owner_))
            s.disabled = true;
        if (action_->isSeparator())
            return s;
        s.focusable = true;
        if (ActiveAction() == action_)
            s.focused = true;
        if (action_->menu() != nullptr)
            s.hasPopup = true;
        if (action_->isCheckable()) {
            s.checkable = true;
            s.checked = action_->isChecked();
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (action_->isSeparator() || !action_->isEnabled() || BlockedByModal(owner_))
            return {};
        return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
    }

    void doAction(const QString& actionName) override
    {
        if (!actionNames().contains(actionName))
            return;
        QPointer<QWidget> owner = owner_;
        RunFromEventLoop(action_.data(), owner_.data(), [owner](QAction* action) {
            if (!action->isEnabled() || !owner)
                return;
            if (action->menu() != nullptr) {
                if (auto* bar = qobject_cast<QMenuBar*>(owner.data()))
                    bar->setActiveAction(action);
                else if (auto* menu = qobject_cast<QMenu*>(owner.data()))
                    menu->setActiveAction(action);
                return;
            }
            // As after a choice with the mouse, the menus are closed before
            // the command runs.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            action->trigger();
        });
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAction* ActiveAction() const
    {
        if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            return menu->activeAction();
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            return bar->activeAction();
        return nullptr;
    }

    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

// The menu or menu bar an action is shown in.
QWidget* MenuOwnerOf(QAction* action)
{
    for (QObject* o : action->associatedObjects())
        if (qobject_cast<QMenu*>(o) != nullptr || qobject_cast<QMenuBar*>(o) != nullptr)
            return static_cast<QWidget*>(o);
    return nullptr;
}

// The interface A for an object of class W when Qt asks for W itself, else
// null.
template <typename W, typename A>
QAccessibleInterface* MadeFor(const QString& className, QObject* object)
{
    if (className != QLatin1String(W::staticMetaObject.className()))
        return nullptr;
    auto* widget = qobject_cast<W*>(object);
    return widget != nullptr ? new A(widget) : nullptr;
}

QAccessibleInterface* WidgetFactory(const QString& className, QObject* object)
{
    // Qt asks for each class in the object's ancestry, most derived first;
    // only these classes themselves are ours. Menu items are asked for as
    // QAction, before Qt makes an interface of its own for them.
    for (auto* made : {MadeFor<ClickLabel, ClickLabelAccessible>, MadeFor<ShadowLabel, ShadowLabelAccessible>,
                       MadeFor<FormWindow, FormWindowAccessible>, MadeFor<ClientArea, ClientAccessible>,
                       MadeFor<BitButton, ButtonAccessible>, MadeFor<ScrollPanel, ScrollPanelAccessible>}) {
        if (QAccessibleInterface* iface = made(className, object))
            return iface;
    }
    if (className == QLatin1String(QAction::staticMetaObject.className())) {
        if (auto* action = qobject_cast<QAction*>(object)) {
            if (QWidget* owner = MenuOwnerOf(action))
                return new MenuItemAccessible(action, owner);
        }
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    // Qt keeps a factory only once, however often it is installed.
    QAccessible::installFactory(WidgetFactory);
}

}  // namespace tk
