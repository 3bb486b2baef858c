// Zellory: a directory of sponsor programmes that pay Internet users.
#include "app/AppShell.h"
#include "toolkit/Forms.h"

int main()
{
    TApplication app;
    CreateProgramWindows(app);
    const int code = app.Run();
    app.DestroyForms();
    return code;
}
