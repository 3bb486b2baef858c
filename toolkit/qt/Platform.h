#pragma once
// Which window system the program runs on, and the start of the application
// object on it.
#include <QApplication>

#include <memory>

struct xcb_connection_t;

namespace tk {

// Makes the application object on the display the desktop offers. Where an X
// display exists, on it (also through XWayland, since X can keep a window on
// top and Wayland cannot); otherwise on a Wayland display. A platform chosen
// with QT_QPA_PLATFORM is kept. When there is no display to run on, or the
// window system cannot be reached, prints one line saying why on standard
// error and ends the process with status 1.
std::unique_ptr<QApplication> StartGuiApplication(int& argc, char** argv);

// The application's connection to the X server; null when it runs on
// another window system, or before the application object is made.
xcb_connection_t* XConnection();

}  // namespace tk
