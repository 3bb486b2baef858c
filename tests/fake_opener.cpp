// A stand-in for the desktop's opener (xdg-open) that records how it was
// started: its arguments and the descriptors it inherited. Settings come from
// the environment the program passes on:
//   ZELLORY_OPENER_RECORD  file to append the record to (required)
//   ZELLORY_OPENER_SLEEP   seconds to stay running before exiting
//   ZELLORY_OPENER_EXIT    exit code
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Taken before anything else is opened; the listing's own descriptor is
    // left out.
    std::vector<int> fds;
    if (DIR* dir = opendir("/proc/self/fd")) {
        const int own = dirfd(dir);
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            const int fd = std::atoi(e->d_name);
            if (fd != own)
                fds.push_back(fd);
        }
        closedir(dir);
    }
    const char* record = std::getenv("ZELLORY_OPENER_RECORD");
    if (record == nullptr)
        return 2;
    std::string text = "pid " + std::to_string(getpid()) + "\n" + std::to_string(argc - 1) + "\n";
    for (int i = 1; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    std::vector<int> sorted = fds;
    std::sort(sorted.begin(), sorted.end());
    for (int fd : sorted)
        text += std::to_string(fd) + " ";
    text += "\nend\n";
    if (FILE* f = std::fopen(record, "a")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    if (const char* s = std::getenv("ZELLORY_OPENER_SLEEP"))
        sleep(static_cast<unsigned>(std::atoi(s)));
    const char* code = std::getenv("ZELLORY_OPENER_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
