#include "toolkit/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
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
#include "toolkit/qt/Support.h"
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

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return FromAnsi(AccessibleDescription(form()));
        return QAccessibleWidget::text(t);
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
        return FromAnsi(AccessibleName(label()->model()));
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
            return FromAnsi(AccessibleName(button()->model()));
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
            if (ControlModel* model = ModelOfWidget(widget()))
                return FromAnsi(AccessibleName(*model));
        return QAccessibleWidget::text(t);
    }
};

// The scrolling text offers its whole text, one line after another, as
// read-only text, so a reader can go through it at its own pace while it
// scrolls past on the screen. Each line is a line of the text interface, and
// its characters are where the panel paints them now: the extents move up
// with the scroll, and a point on the panel finds the character painted
// there.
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

    // A line's characters in screen coordinates; the line break after a
    // line is an empty box at its end.
    QRect characterRect(int offset) const override
    {
        const int line = LineAt(offset);
        if (line < 0)
            return {};
        const QString& text = lines()[line];
        const int column = std::min(offset - LineStart(line), static_cast<int>(text.size()));
        const QFontMetrics metrics(widget()->font());
        const int left = LineLeft(line) + metrics.horizontalAdvance(text.left(column));
        const int right =
            column < text.size() ? LineLeft(line) + metrics.horizontalAdvance(text.left(column + 1)) : left;
        const QRect box(left, panel()->model().LineTop(line, panel()->shownOffset()), right - left,
                        panel()->model().lineHeight);
        return {widget()->mapToGlobal(box.topLeft()), box.size()};
    }

    // The character painted at a point on the screen: on a line, the one
    // under the point, or the line's start or end beside it; -1 off the
    // panel or off the text.
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = widget()->mapFromGlobal(point);
        const PanelModel& model = panel()->model();
        if (!widget()->rect().contains(at) || model.lineHeight <= 0)
            return -1;
        const int fromTop = at.y() - model.LineTop(0, panel()->shownOffset());
        if (fromTop < 0 || fromTop >= static_cast<int>(lines().size()) * model.lineHeight)
            return -1;
        const int line = fromTop / model.lineHeight;
        const QString& text = lines()[line];
        const QFontMetrics metrics(widget()->font());
        int column = 0;
        while (column < text.size() && LineLeft(line) + metrics.horizontalAdvance(text.left(column + 1)) <= at.x())
            ++column;
        return LineStart(line) + column;
    }

    // Lines (and paragraphs, each a line here) run from a line's start to
    // the next one's, line break included; the other units are Qt's.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        if (!ByLine(type))
            return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
        return LineText(LineAt(Resolved(offset)), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        if (!ByLine(type))
            return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
        const int line = LineAt(Resolved(offset));
        return LineText(line < 0 ? -1 : line - 1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        if (!ByLine(type))
            return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
        const int line = LineAt(Resolved(offset));
        return LineText(line < 0 ? -1 : line + 1, startOffset, endOffset);
    }

    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    ScrollPanel* panel() const { return static_cast<ScrollPanel*>(widget()); }
    const QStringList& lines() const { return panel()->lines(); }
    QString All() const { return lines().join(QLatin1Char('\n')); }

    static bool ByLine(QAccessible::TextBoundaryType type)
    {
        return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
    }
    // Qt's bridge passes -2 for the caret's offset.
    int Resolved(int offset) const { return offset == -2 ? cursor_ : offset; }

    int LineStart(int line) const
    {
        int start = 0;
        for (int i = 0; i < line; ++i)
            start += static_cast<int>(lines()[i].size()) + 1;
        return start;
    }
    // The line holding offset (the end of the text is on the last line); -1
    // off the text.
    int LineAt(int offset) const
    {
        if (offset < 0 || lines().isEmpty())
            return -1;
        int start = 0;
        for (int i = 0; i < lines().size(); ++i) {
            const int next = start + static_cast<int>(lines()[i].size()) + 1;
            if (offset < next)
                return i;
            start = next;
        }
        return -1;
    }
    QString LineText(int line, int* startOffset, int* endOffset) const
    {
        if (line < 0 || line >= lines().size()) {
            *startOffset = *endOffset = line < 0 ? 0 : characterCount();
            return {};
        }
        *startOffset = LineStart(line);
        const bool last = line + 1 == lines().size();
        *endOffset = *startOffset + static_cast<int>(lines()[line].size()) + (last ? 0 : 1);
        return last ? lines()[line] : lines()[line] + QLatin1Char('\n');
    }
    // Where the line's first character is painted: each line is centred.
    int LineLeft(int line) const
    {
        const QFontMetrics metrics(widget()->font());
        return (widget()->width() - metrics.horizontalAdvance(lines()[line])) / 2;
    }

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
            case QAccessible::Name: {
                const MenuItemModel* item = ModelOfAction(action_);
                return item != nullptr ? FromAnsi(WithoutAccessMarks(item->caption)) : action_->text();
            }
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

    // What the bridge gives as the action's key binding, in the form readers
    // parse there: the access key, the keys that reach the item from the
    // window (the group's with Alt, then the item's), and the shortcut, each
    // in GTK's accelerator syntax, for example "i", "<Alt>h:i" and "F1".
    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        const MenuItemModel* item = ModelOfAction(action_);
        if (item == nullptr || !actionNames().contains(actionName))
            return {};
        QStringList path;
        for (const MenuItemModel* m = item; m != nullptr && !m->isBar; m = m->parent) {
            const char key = m->AccessKey();
            if (key == 0)
                return {{}, {}, Accelerator(item->shortCut)};
            path.prepend(AccessKeyText(key, m->IsGroup()));
        }
        return {path.last(), path.join(QLatin1Char(':')), Accelerator(item->shortCut)};
    }

private:
    static QString AccessKeyText(char key, bool onMenuBar)
    {
        const QString letter = FromAnsi(std::string(1, key)).toLower();
        return onMenuBar ? QStringLiteral("<Alt>") + letter : letter;
    }

    static QString Accelerator(TShortCut shortCut)
    {
        const KeyChord chord = ChordOf(shortCut);
        const QString key = FromAnsi(ShortCutText(static_cast<TShortCut>(chord.virtualKey)));
        if (key.isEmpty())
            return {};
        QString text;
        if (chord.shift)
            text += QStringLiteral("<Shift>");
        if (chord.ctrl)
            text += QStringLiteral("<Control>");
        if (chord.alt)
            text += QStringLiteral("<Alt>");
        return text + key;
    }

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
