#pragma once
// What screen readers see of the program's own widgets.

class QWidget;

namespace tk {

// Makes the program's windows, labels, buttons, menu items and scrolling text
// known to assistive technology as what they are: frames and dialogs named by
// their captions, links and buttons that can be pressed, the menu's items,
// and the information text as read-only text. Call once the application
// object exists and before any window is made; calling it again does nothing.
void InstallAccessibility();

// Tells screen readers that window has entered or left its modal run.
void NotifyModalChanged(QWidget* window);

// Whether a modal run of another window keeps widget from taking input, as
// it keeps the mouse and the keys away from it.
bool BlockedByModal(const QWidget* widget);

}  // namespace tk
