// How long the program's link handling keeps the caller waiting: OpenLink is
// called COUNT times (default 100) and the time each call takes to return is
// recorded. The program's windows are made first (not shown), so the process
// that forks for the opener is as big as the running program, and the fork
// costs what it costs there.
//
//   bench_openlink_latency [COUNT]
//
// Run it with a stand-in xdg-open first on PATH that stays running (for
// instance for 10 s): a call that waited for the opener would then take that
// long. Prints "calls=N median_ms=M p90_ms=P max_ms=X".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AppShell.h"
#include "app/OpenLink.h"
#include "toolkit/Forms.h"

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100;
    if (count <= 0) {
        std::fprintf(stderr, "usage: %s [COUNT]\n", argv[0]);
        return 2;
    }
    TApplication app;
    CreateProgramWindows(app);

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        OpenLink("https://www.example.com/sponsor");
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * (sorted.size() - 1) + 0.5)]; };
    std::printf("calls=%d median_ms=%.3f p90_ms=%.3f max_ms=%.3f\n", count, at(0.5), at(0.9), sorted.back());
    app.DestroyForms();
    return 0;
}
