// The drawing window's benchmarks (not tests), run inside the real program: the planner probe
// in a private installation fills a drawing with 10,000 boxes and prints the full price
// recalculation and the zoom to the drawing's extents with its redraw, each with its target.
// Arguments: the planner probe zrplan.exe.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/harness/harness.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_planner <zrplan.exe>\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    harness::Sandbox sandbox(argv[1]);
    if (!sandbox.Ok()) {
        std::fprintf(stderr, "cannot set up the private installation\n");
        return 1;
    }
    // The probe prints its lines on the output it shares with this program, then ends.
    harness::Process p = harness::Launch(sandbox.Exe(), {"bench"});
    if (!p.handle) return 1;
    DWORD code = harness::WaitForExit(p, 300000);
    harness::Kill(p);
    if (code != 0) std::fprintf(stderr, "bench_planner: the probe ended with %lu\n", code);
    return code == 0 ? 0 : 1;
}
