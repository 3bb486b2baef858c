/* The floor for OpenLink on Windows: how long ShellExecuteA itself keeps its
 * caller waiting, called from a bare program exactly as OpenLink calls it
 * ("open", the link, empty parameters and directory, SW_SHOW), COUNT times
 * (default 100). Prints "calls=N median_ms=M p90_ms=P max_ms=X", the line
 * bench_openlink_latency prints for the program.
 *
 *   bench_shellexecute_floor [COUNT]
 */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>

static int Compare(const void* a, const void* b)
{
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : 100;
    if (count <= 0) {
        fprintf(stderr, "usage: %s [COUNT]\n", argv[0]);
        return 2;
    }
    double* ms = malloc(sizeof *ms * (size_t)count);
    if (ms == NULL)
        return 1;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int i = 0; i < count; ++i) {
        char link[128] = "https://www.example.com/sponsor";
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        ShellExecuteA(NULL, "open", link, "", "", SW_SHOW);
        QueryPerformanceCounter(&end);
        ms[i] = (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
    }
    qsort(ms, (size_t)count, sizeof *ms, Compare);
    const double n = count - 1;
    printf("calls=%d median_ms=%.3f p90_ms=%.3f max_ms=%.3f\n", count, ms[(int)(0.5 * n + 0.5)],
           ms[(int)(0.9 * n + 0.5)], ms[count - 1]);
    fflush(stdout);
    free(ms);
    return 0;
}
