#pragma once
// The Qt side of forms and components: each peer owns its widget and shows
// what its model holds.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "toolkit/Model.h"

class QAction;
class QMenu;
class QMenuBar;

namespace tk {

class FormWindow;

class QtFormPeer : public FormPeer {
public:
    explicit QtFormPeer(FormModel& model);
    ~QtFormPeer() override;

    void PropsApplied() override;
    void LayoutChanged() override;
    void CaptionChanged() override;
    TBounds Frame() const override;
    TSize ClientSize() const override;
    bool Shown() const override;
    TWindowHandle Handle() override;
    void Show() override;
    void Hide() override;
    void RunModal() override;
    void EndModal() override;
    void RequestClose() override;

    // Tells the window manager what kind of window this is, before it shows.
    void PrepareFrame();
    void FocusFirst();
    // Presses the button Enter presses, if any; true when one was pressed.
    bool PressEnterTarget();

    FormModel& model;
    FormWindow* window = nullptr;  // owned
    QWidget* client = nullptr;     // child of window, holds the components
    QMenuBar* menuBar = nullptr;
    QEventLoop* modalLoop = nullptr;
};

// The native side every component kind shares: the widget in its box, in its
// font and colours, with its hint, cursor, focus and visibility.
class QtControlPeer : public ControlPeer {
public:
    QtControlPeer(ControlModel& model, QWidget* widget);
    ~QtControlPeer() override;

    void BoundsChanged() override;
    void VisibleChanged() override;

    ControlModel& model;
    QPointer<QWidget> widget;
};

QtFormPeer& PeerOf(const FormModel& form);
// Chains the form's focusable widgets in their tab order.
void UpdateTabOrder(const FormModel& form);
QWidget* WidgetOf(const ControlModel& control);
// The component whose widget this is, or null.
ControlModel* ModelOfWidget(const QWidget* widget);
QAction* ActionOf(const MenuItemModel& item);
// The menu item whose action this is, or null.
MenuItemModel* ModelOfAction(const QAction* action);
QMenu* SubmenuOf(const MenuItemModel& item);

}  // namespace tk
