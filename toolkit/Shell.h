#pragma once
// The desktop's "open this" request, in the shape of the Windows shell call.
// On Windows it is the shell's own ShellExecuteA; on Linux a stand-in of the
// same shape starts the desktop's opener (xdg-open).
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/Forms.h"

// The show command of a request, as the Windows shell numbers it (where the
// system's headers come first, their definition serves).
#ifndef SW_SHOW
inline constexpr int SW_SHOW = 5;
#endif

// Results, as the Windows shell gives them: greater than 32 when the request
// was handed on.
inline constexpr std::intptr_t SE_ERR_FNF = 2;       // no opener found
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;  // operation or link not accepted
inline constexpr std::intptr_t SE_ERR_OOM = 8;       // the opener could not be started

// Hands the request to the desktop, or to the test handler when one is set.
// On Windows it goes to the shell's own ShellExecuteA, loaded from the
// system's folder on the first request (a program that opens no link never
// loads the shell); on Linux the desktop's opener is started.
std::intptr_t ShellExecuteA(TWindowHandle owner, const char* operation, const char* file, const char* parameters,
                            const char* directory, int showCommand);

inline constexpr std::intptr_t SE_OK = 42;

// One request as the shell received it.
struct ShellRequest {
    TWindowHandle owner = 0;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand = 0;

    // The request as the shell call's arguments give it; a null text is empty.
    static ShellRequest Of(TWindowHandle owner, const char* operation, const char* file, const char* parameters,
                           const char* directory, int showCommand)
    {
        auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
        return {owner, text(operation), text(file), text(parameters), text(directory), showCommand};
    }
};

// Routes requests to handler instead of the desktop (for tests); an empty
// handler restores the desktop. Returns the previous handler.
using ShellHandler = std::function<std::intptr_t(const ShellRequest&)>;
ShellHandler SetShellHandler(ShellHandler handler);
