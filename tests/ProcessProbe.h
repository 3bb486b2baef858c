#pragma once
// What /proc says about this test process and its children, for tests of the
// program's child handling and descriptors.
#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace process_probe {

struct ProcessInfo {
    pid_t pid = 0;
    char state = '?';
    pid_t ppid = 0;
};

// What /proc says about a process, or nothing when it is gone.
inline bool ReadProcess(pid_t pid, ProcessInfo& info)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // pid (comm) state ppid ...: the command may hold spaces and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(line.substr(close + 2));
    info.pid = pid;
    rest >> info.state >> info.ppid;
    return true;
}

// Every child of this process, live or zombie.
inline std::vector<ProcessInfo> OwnChildren()
{
    std::vector<ProcessInfo> children;
    const pid_t self = getpid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ProcessInfo info;
        if (ReadProcess(static_cast<pid_t>(std::stol(name)), info) && info.ppid == self)
            children.push_back(info);
    }
    return children;
}

inline int CountZombieChildren()
{
    int zombies = 0;
    for (const ProcessInfo& child : OwnChildren())
        zombies += child.state == 'Z';
    return zombies;
}

inline int CountOpenDescriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n - 1;  // the directory stream's own
}

}  // namespace process_probe
