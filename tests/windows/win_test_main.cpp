// Runs the Windows tests against the program's own four windows, created once
// as the program creates them.
#include <gtest/gtest.h>

#include "app/AppShell.h"
#include "forms/MainUnit.h"
#include "tests/driver/Driver.h"
#include "toolkit/Forms.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    drive::InstallScrollClock();
    TApplication app;
    CreateProgramWindows(app);
    MainForm->Show();
    const int result = RUN_ALL_TESTS();
    app.DestroyForms();
    return result;
}
