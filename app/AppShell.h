#pragma once
// Start-up: the application object, its title and icon, and the program's
// four windows, created hidden in a fixed order.
class TApplication;

// Prepares app and creates the windows; the first becomes the main window.
void CreateProgramWindows(TApplication& app);
