#include "app/AppShell.h"

#include "forms/AboutUnit.h"
#include "forms/HelpUnit.h"
#include "forms/MainUnit.h"
#include "forms/RegUnit.h"

void CreateProgramWindows(TApplication& app)
{
    app.Initialize();
    app.SetTitle("Zellory");
    app.SetIcon("coin.ico");
    // The main window must come first: it becomes the application's main
    // window. The information window's text starts moving when it is made.
    app.CreateForm(MainForm);
    app.CreateForm(AboutBox);
    app.CreateForm(HelpBox);
    app.CreateForm(RegBox);
}
