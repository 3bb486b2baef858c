#pragma once
// What screen readers see of the program's own widgets.

namespace tk {

// Makes the clickable labels known to assistive technology as links that can
// be pressed, named by their text, and gives the shadowed captions their
// text. Call once the application object exists and before any window is
// made; calling it again does nothing.
void InstallAccessibility();

}  // namespace tk
