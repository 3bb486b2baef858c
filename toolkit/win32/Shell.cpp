// The desktop's "open this link" request on Windows is the shell's own
// ShellExecuteA, which the program calls directly. For tests, a handler can
// take the program's calls instead: while one is set, the program's import of
// ShellExecuteA points at a stand-in that hands each request to it.
#include <cstring>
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

ShellExecuteFn RealShellExecute()
{
    static const ShellExecuteFn real = [] {
        HMODULE shell = GetModuleHandleW(L"shell32.dll");
        if (shell == nullptr)
            shell = LoadLibraryW(L"shell32.dll");
        return reinterpret_cast<ShellExecuteFn>(
            reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")));
    }();
    return real;
}

HINSTANCE WINAPI HandledShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                     INT showCommand)
{
    if (!Handler()) {
        ShellExecuteFn real = RealShellExecute();
        return real != nullptr ? real(owner, operation, file, parameters, directory, showCommand) : nullptr;
    }
    return reinterpret_cast<HINSTANCE>(
        Handler()(ShellRequest::Of(owner, operation, file, parameters, directory, showCommand)));
}

// Points the program's import of shell32's ShellExecuteA at target. The
// program is one module (everything is linked statically), so its one import
// table holds every call the program makes.
void RouteImport(ShellExecuteFn target)
{
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0)
        return;
    const ShellExecuteFn real = RealShellExecute();
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0; ++imp) {
        if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), "shell32.dll") != 0)
            continue;
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        auto* name = imp->OriginalFirstThunk != 0 ? reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk)
                                                  : nullptr;
        for (; slot->u1.Function != 0; ++slot, name = name != nullptr ? name + 1 : nullptr) {
            bool match = reinterpret_cast<ShellExecuteFn>(slot->u1.Function) == real ||
                         reinterpret_cast<ShellExecuteFn>(slot->u1.Function) == &HandledShellExecute;
            if (!match && name != nullptr && !IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
                match = std::strcmp(reinterpret_cast<const char*>(byName->Name), "ShellExecuteA") == 0;
            }
            if (!match)
                continue;
            DWORD old = 0;
            if (VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old)) {
                slot->u1.Function = reinterpret_cast<decltype(slot->u1.Function)>(target);
                VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            }
        }
    }
}

}  // namespace

ShellHandler SetShellHandler(ShellHandler handler)
{
    ShellHandler previous = std::exchange(Handler(), std::move(handler));
    RouteImport(Handler() ? &HandledShellExecute : RealShellExecute());
    return previous;
}
