// The desktop's "open this link" request on Windows is the shell's own
// ShellExecuteA. The shell is a large library with a long start of its own,
// and most runs of the program open no link, so it is loaded on the first
// request rather than with the program, from the system's folder by its full
// path: never from the program's folder or the current one. For tests, a
// handler can take the requests instead.
#include <string>
#include <utility>

#include "toolkit/Shell.h"
#include "toolkit/win32/Impl.h"

namespace {

using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

ShellHandler& Handler()
{
    static ShellHandler handler;
    return handler;
}

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The shell's ShellExecuteA, or null when the shell cannot be loaded. Loaded
// once and kept for the rest of the run.
ShellExecuteFn SystemShellExecute()
{
    static const ShellExecuteFn shellExecute = [] {
        HMODULE shell = LoadSystemLibrary(L"shell32.dll");
        return shell == nullptr ? nullptr
                                : reinterpret_cast<ShellExecuteFn>(
                                      reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")));
    }();
    return shellExecute;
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
    const ShellExecuteFn shellExecute = SystemShellExecute();
    if (shellExecute == nullptr)
        return SE_ERR_FNF;
    return reinterpret_cast<std::intptr_t>(shellExecute(owner, operation, file, parameters, directory, showCommand));
}
