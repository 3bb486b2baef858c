#pragma once
// Reaches the Qt objects behind components, for tests that drive the real
// widgets. The program's forms never include this.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Impl.h"
#include "toolkit/qt/Widgets.h"

namespace tk {

inline QWidget* WindowOf(const TForm& form)
{
    return form.Impl()->window;
}
inline QWidget* ClientOf(const TForm& form)
{
    return form.Impl()->client;
}
inline QMenuBar* MenuBarOf(const TForm& form)
{
    return form.Impl()->menuBar;
}
inline QWidget* WidgetOf(const TControl& control)
{
    return control.Impl()->widget.data();
}
inline QAction* ActionOf(const TMenuItem& item)
{
    return item.Impl()->action;
}
inline QMenu* SubmenuOf(const TMenuItem& item)
{
    return item.Impl()->submenu;
}
// The font a component was declared with: its own, or its window's.
inline TFont DeclaredFontOf(const TControl& control)
{
    const ControlImpl& impl = *control.Impl();
    return impl.props.font ? *impl.props.font : impl.owner->Impl()->props.font;
}
QKeySequence ToKeySequence(TShortCut shortCut);

}  // namespace tk
