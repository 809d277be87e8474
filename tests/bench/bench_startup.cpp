// Start-up to the main window: the program in a private installation against an empty Win32
// window, started by turns nine times each; the median of the program should stay within 1.5
// times the empty window's. Arguments: the installed zr.exe (a full path).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(f.QuadPart);
}

// Seconds from the start of the process to its visible window, or -1. The window is looked for
// every millisecond: the harness's wait looks every 50, which would round both programs' times
// up to its steps.
double TimeToWindow(const std::string& exe, const char* className)
{
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    harness::Process p = harness::Launch(exe);
    HWND window = nullptr;
    for (DWORD begun = GetTickCount(); p.handle && !window && GetTickCount() - begun < 60000;) {
        window = harness::WaitForWindow(p, className, 0);
        if (!window && WaitForSingleObject(p.handle, 1) == WAIT_OBJECT_0) break;
    }
    QueryPerformanceCounter(&end);
    if (!window) {
        harness::Kill(p);
        return -1;
    }
    harness::CloseAndWait(p, window);
    harness::Kill(p);
    return Seconds(start, end);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup <zr.exe>\n");
        return 2;
    }
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string empty = self;
    empty = empty.substr(0, empty.find_last_of("\\/") + 1) + "emptywin.exe";
    harness::Sandbox sandbox(argv[1]);
    if (!sandbox.Ok()) {
        std::fprintf(stderr, "cannot set up the private installation\n");
        return 1;
    }
    // No watcher of the start's dialogs beside the program: its polling would be timed too.
    harness::StartDialogsKept kept;
    const int runs = 9;
    std::vector<double> program, baseline;
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(TimeToWindow(empty, "empty-window"));
        program.push_back(TimeToWindow(sandbox.Exe(), "zr-window"));
    }
    // Each start is set against the empty window's started just before it: a busy spell of the
    // machine then slows both sides of a pair alike.
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i)
        if (program[i] > 0 && baseline[i] > 0) ratios.push_back(program[i] / baseline[i]);
    const double p = Median(program), b = Median(baseline), r = Median(ratios);
    std::printf("start-up to main window: %.3f s, empty window %.3f s, ratio %.2f (target 1.5)\n",
                p, b, r > 0 ? r : 0.0);
    return 0;
}
