// The desktop's "open this" request: to the test handler when one is set,
// else to the desktop.
#include "toolkit/Shell.h"

#include <utility>

#include "toolkit/Model.h"

namespace {
ShellHandler& Handler()
{
    static ShellHandler handler;
    return handler;
}
}  // namespace

ShellHandler SetShellHandler(ShellHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

std::intptr_t ShellExecuteA(TWindowHandle owner, const char* operation, const char* file, const char* parameters,
                            const char* directory, int showCommand)
{
    if (Handler())
        return Handler()(ShellRequest::Of(owner, operation, file, parameters, directory, showCommand));
    return tk::backend::DesktopShellExecute(owner, operation, file, parameters, directory, showCommand);
}
