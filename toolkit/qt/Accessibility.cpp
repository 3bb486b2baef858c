#include "toolkit/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>

#include "toolkit/qt/Impl.h"
#include "toolkit/qt/Widgets.h"

namespace tk {
namespace {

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
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (clickable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction() || !clickable()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // A disabled label gets no mouse clicks, so it gets no press either.
        if (!widget()->isEnabled())
            return;
        // The handler may open a modal dialog; running it from the event
        // loop lets the screen reader's request return first instead of
        // waiting until that dialog closes. The label may be gone by then.
        QPointer<ClickLabel> target = label();
        QTimer::singleShot(0, target, [target] {
            if (target && target->controlImpl().onClick)
                target->controlImpl().onClick();
        });
    }

private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
    bool clickable() const { return static_cast<bool>(label()->controlImpl().onClick); }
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

QAccessibleInterface* WidgetFactory(const QString& className, QObject* object)
{
    // Qt asks for each class in the object's ancestry, most derived first;
    // only these classes themselves are ours.
    if (className == QLatin1String(ClickLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<ClickLabel*>(object))
            return new ClickLabelAccessible(label);
    } else if (className == QLatin1String(ShadowLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<ShadowLabel*>(object))
            return new ShadowLabelAccessible(label);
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
