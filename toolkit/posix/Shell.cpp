// The desktop's "open this link" request on POSIX desktops: starts xdg-open
// with the link as its only argument, without a shell and without waiting.
#include "toolkit/Shell.h"
#include "toolkit/Model.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

extern char** environ;

namespace {

// Finds an executable on PATH, before any fork, so the child only has to exec.
std::string FindOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr || *path == '\0')
        path = "/usr/local/bin:/usr/bin:/bin";
    std::string dirs(path);
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        std::string candidate = dir + "/" + name;
        // A directory of that name is searchable, not runnable: like a
        // shell, look on past it (and past anything else that is no file).
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Closes every descriptor above stderr in the child, so the opener inherits
// nothing of the program's, whatever lacks close-on-exec.
// Without close_range (kernels before 5.9) every possible descriptor up to
// limit, the hard limit read before the fork, is closed one by one.
void CloseInheritedDescriptors(long limit)
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    for (long fd = 3; fd < limit; ++fd)
        close(static_cast<int>(fd));
}

long DescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max == RLIM_INFINITY || limit.rlim_max > (1L << 20))
        return 1L << 20;
    return static_cast<long>(limit.rlim_max);
}

std::intptr_t LaunchOpener(const char* link)
{
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty())
        return SE_ERR_FNF;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(link), nullptr};
    const long descriptorLimit = DescriptorLimit();

    // Double fork: the intermediate child exits at once and is reaped here,
    // so the opener is adopted by init and never becomes our zombie, and we
    // never wait for the browser. Between fork and exec the children call
    // only async-signal-safe functions.
    const pid_t child = fork();
    if (child < 0)
        return SE_ERR_OOM;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 1 : 0);
        setsid();
        // Signals the program ignores stay ignored across exec; the opener,
        // and the browser it starts, get the defaults a desktop would give
        // them. (Caught signals are reset by exec itself.)
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        sigemptyset(&defaults.sa_mask);
        for (int sig = 1; sig < NSIG; ++sig)
            sigaction(sig, &defaults, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0 && devnull != 0) {
            dup2(devnull, 0);
            close(devnull);
        }
        CloseInheritedDescriptors(descriptorLimit);
        execve(opener.c_str(), argv, environ);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? SE_OK : SE_ERR_OOM;
}

}  // namespace

std::intptr_t tk::backend::DesktopShellExecute(TWindowHandle, const char* operation, const char* file, const char*,
                                               const char*, int)
{
    // Only opening is supported, and only of a link: the opener takes no
    // parameters or directory.
    if (operation == nullptr || std::strcmp(operation, "open") != 0 || file == nullptr || *file == '\0')
        return SE_ERR_NOASSOC;
    return LaunchOpener(file);
}
