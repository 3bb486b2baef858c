// A screen reader's view from another process: attaches to the running
// program's main window by its title, walks its client area through MSAA and
// checks that a sponsor label is a link named by its caption whose default
// action is "Jump". Exits 0 when it is, 1 when not (saying why), 2 when the
// window is not found.
//
//   zellory_msaa_client.exe [LABEL]   (default: PlatinClicks)
#include "tests/windows/MsaaClient.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string wanted = argc > 1 ? argv[1] : "PlatinClicks";
    HWND main = FindWindowW(L"ZelloryForm", L"Zellory");
    if (main == nullptr) {
        std::fprintf(stderr, "msaa-client: no window titled \"Zellory\"\n");
        return 2;
    }
    // A reader is a client of the program's objects across processes: its
    // thread needs an apartment for their proxies.
    CoInitialize(nullptr);
    int result = 1;
    {
        const msaa::Tree tree(main);
        if (!tree.Ok()) {
            std::fprintf(stderr, "msaa-client: the main window gave no object for its client area\n");
        } else {
            const std::vector<msaa::Node> nodes = tree.Walk();
            for (const msaa::Node& n : nodes) {
                if (n.name != wanted)
                    continue;
                std::printf("msaa-client: \"%s\" role %ld, default action \"%s\"\n", n.name.c_str(), n.role,
                            n.action.c_str());
                if (n.role == ROLE_SYSTEM_LINK && n.action == "Jump")
                    result = 0;
            }
            if (result != 0)
                std::fprintf(stderr, "msaa-client: no link \"%s\" with the action \"Jump\" among %s\n", wanted.c_str(),
                             msaa::Describe(nodes).c_str());
        }
    }
    CoUninitialize();
    return result;
}
