#pragma once
// Reaches the Qt objects behind components, for tests that drive the real
// widgets. The program's forms never include this.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Model.h"
#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/Support.h"
#include "toolkit/qt/Widgets.h"

namespace tk {

// A window made after the main one gets its widgets when first needed; a
// test that reaches them asks for them, so they are made first.
inline QtFormPeer& RealisedPeerOf(const TForm& form)
{
    form.Model().Realise();
    return PeerOf(form.Model());
}
inline QWidget* WindowOf(const TForm& form)
{
    return RealisedPeerOf(form).window;
}
inline QWidget* ClientOf(const TForm& form)
{
    return RealisedPeerOf(form).client;
}
inline QMenuBar* MenuBarOf(const TForm& form)
{
    return RealisedPeerOf(form).menuBar;
}
inline QWidget* WidgetOf(const TControl& control)
{
    control.Model().RealiseForm();
    return WidgetOf(control.Model());
}
inline QAction* ActionOf(const TMenuItem& item)
{
    return ActionOf(item.Model());
}
inline QMenu* SubmenuOf(const TMenuItem& item)
{
    return SubmenuOf(item.Model());
}
// The font a component was declared with: its own, or its window's.
inline TFont DeclaredFontOf(const TControl& control)
{
    return control.Model().Font();
}
}  // namespace tk
