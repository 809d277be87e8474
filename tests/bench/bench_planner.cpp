// The drawing window's benchmarks (not tests), run inside the real program: the planner probe
// in a private installation fills a drawing with 10,000 boxes and prints the full price
// recalculation and the zoom to the drawing's extents with its redraw, each with its target.
// Arguments: the planner probe zrplan.exe, then what the probe is given after its bench (e.g.
// quotation: only the quotation's part).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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
    // The probe prints its lines on the output it shares with this program, then ends. It asks
    // nothing on the way: a message box of its own is a failure, told with its text, not a wait.
    std::vector<std::string> args {"bench"};
    for (int i = 2; i < argc; i++) args.push_back(argv[i]);
    harness::Process p = harness::Launch(sandbox.Exe(), args);
    if (!p.handle) {
        std::fprintf(stderr, "bench_planner: the probe did not start (error %lu)\n", p.error);
        return 1;
    }
    constexpr DWORD kLimitMs = 300000;
    DWORD code = STILL_ACTIVE;
    bool asked = false;
    for (DWORD start = GetTickCount(); GetTickCount() - start < kLimitMs;) {
        code = harness::WaitForExit(p, 1000);
        if (code != STILL_ACTIVE) break;
        if (HWND box = harness::WaitForDialog(p, 0)) {
            std::string text;
            for (HWND s : harness::Descendants(box, "Static")) text += harness::WindowText(s) + " ";
            std::fprintf(stderr, "bench_planner: the probe shows \"%s\": %s\n",
                         harness::WindowText(box).c_str(), text.c_str());
            asked = true;
            break;
        }
    }
    if (code == STILL_ACTIVE) {
        harness::Kill(p);
        if (asked) return 1;
        std::fprintf(stderr, "bench_planner: the probe did not end within %lu s\n",
                     kLimitMs / 1000);
        return 1;
    }
    harness::Kill(p);
    if (code != 0) std::fprintf(stderr, "bench_planner: the probe ended with %lu\n", code);
    return code == 0 ? 0 : 1;
}
