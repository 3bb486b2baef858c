// The one way both test programs run their tests: against the program's own
// four windows, created once as the program creates them.
#include <gtest/gtest.h>

#include "app/AppShell.h"
#include "forms/MainUnit.h"
#include "tests/driver/Driver.h"
#include "toolkit/Forms.h"

namespace drive {

int RunTestsOnTheProgramWindows()
{
    TApplication app;
    CreateProgramWindows(app);
    MainForm->Show();
    const int result = RUN_ALL_TESTS();
    app.DestroyForms();
    return result;
}

}  // namespace drive
