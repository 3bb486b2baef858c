// Feeds arbitrary bytes to the checks that stand between a link and the
// desktop: IsOpenableLink, CopyLinkToBuffer and OpenLink itself. The shell is
// replaced by a recorder, so nothing is ever started. Whatever is handed on
// must be at most 127 bytes, begin with an accepted scheme followed by
// something, be printable ASCII throughout and be exactly the input; and every
// input with those properties must be handed on, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/OpenLink.h"
#include "toolkit/Forms.h"
#include "toolkit/Shell.h"

// This target links only the link code, not the windows: there is no
// application, so OpenLink never asks it for its main window.
TApplication* Application = nullptr;
TForm* TApplication::MainForm() const
{
    __builtin_trap();
}
TWindowHandle TForm::Handle() const
{
    __builtin_trap();
}

namespace {

std::vector<ShellRequest>& Requests()
{
    static std::vector<ShellRequest> requests;
    return requests;
}

// The rule written out a second time, independently of the program's code.
bool Acceptable(std::string_view link)
{
    bool scheme = false;
    for (std::string_view s : {std::string_view("http://"), std::string_view("https://"), std::string_view("mailto:")})
        if (link.size() > s.size() && std::memcmp(link.data(), s.data(), s.size()) == 0)
            scheme = true;
    if (!scheme)
        return false;
    for (unsigned char c : link)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Should the recorder ever be lost, there is still no opener to find.
    setenv("PATH", "/nonexistent-zellory-fuzz", 1);
    SetShellHandler([](const ShellRequest& r) {
        Requests().push_back(r);
        return SE_OK;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string_view link(input);
    const bool acceptable = Acceptable(link);

    Check(IsOpenableLink(link) == acceptable);

    // The buffer takes the link whole with its terminator, or refuses it and
    // is left empty; the guard bytes around it must never change.
    struct Guarded {
        unsigned char before[16];
        LinkBuffer buffer;
        unsigned char after[16];
    } g;
    std::memset(&g, 0xA5, sizeof g);
    const bool copied = CopyLinkToBuffer(link, g.buffer);
    Check(copied == (size < kLinkBufferSize));
    if (copied) {
        Check(std::memcmp(g.buffer.data(), input.data(), size) == 0);
        Check(g.buffer[size] == '\0');
    } else {
        Check(g.buffer[0] == '\0');
    }
    for (std::size_t i = 0; i < sizeof g.before; ++i)
        Check(g.before[i] == 0xA5 && g.after[i] == 0xA5);

    Requests().clear();
    OpenLink(link);
    const bool expected = acceptable && size <= kLinkBufferSize - 1;
    Check(Requests().size() == (expected ? 1u : 0u));
    if (expected) {
        const ShellRequest& r = Requests().front();
        Check(r.file.size() <= 127);
        Check(r.file == input);
        Check(Acceptable(r.file));
        Check(r.operation == "open" && r.parameters.empty() && r.directory.empty() && r.showCommand == SW_SHOW);
        Check(r.owner == 0);
    }
    return 0;
}
