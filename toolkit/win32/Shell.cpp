// The desktop's "open this link" request on Windows is the shell's own
// ShellExecuteA. The shell is a large library with a long start of its own,
// and most runs of the program open no link, so it is loaded on the first
// request rather than with the program, from the system's folder by its full
// path: never from the program's folder or the current one.
#include "toolkit/win32/Api.h"

#include <string>

#include "toolkit/Model.h"
#include "toolkit/Shell.h"
#include "toolkit/win32/Gdi.h"

namespace {

using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// The shell's ShellExecuteA, or null when the shell cannot be loaded. Loaded
// once and kept for the rest of the run.
ShellExecuteFn SystemShellExecute()
{
    static const ShellExecuteFn shellExecute = [] {
        HMODULE shell = tk::win32::LoadSystemLibrary(L"shell32.dll");
        return shell == nullptr ? nullptr
                                : reinterpret_cast<ShellExecuteFn>(
                                      reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")));
    }();
    return shellExecute;
}

}  // namespace

namespace tk::backend {

std::intptr_t DesktopShellExecute(TWindowHandle owner, const char* operation, const char* file, const char* parameters,
                                  const char* directory, int showCommand)
{
    const ShellExecuteFn shellExecute = SystemShellExecute();
    if (shellExecute == nullptr)
        return SE_ERR_FNF;
    return reinterpret_cast<std::intptr_t>(
        shellExecute(reinterpret_cast<HWND>(owner), operation, file, parameters, directory, showCommand));
}

}  // namespace tk::backend
