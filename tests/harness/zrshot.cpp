// zrshot OUT.bmp PROGRAM [ARGS...]: starts the program, waits for its main window, saves a
// screenshot of it, closes it as a user would and answers the program's exit code.
#include "tests/harness/harness.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zrshot OUT.bmp PROGRAM [ARGS...]\n");
        return 2;
    }
    std::vector<std::string> args(argv + 3, argv + argc);
    harness::Process p = harness::Launch(argv[2], args);
    if (!p.handle) {
        std::fprintf(stderr, "zrshot: cannot start %s\n", argv[2]);
        return 2;
    }
    HWND w = harness::WaitForWindow(p, "zr-window");
    if (!w) {
        std::fprintf(stderr, "zrshot: no main window appeared\n");
        harness::Kill(p);
        return 3;
    }
    Sleep(1000);  // let the first paint settle
    if (!harness::SaveBmp(harness::CaptureWindow(w), argv[1])) {
        std::fprintf(stderr, "zrshot: cannot write %s\n", argv[1]);
        harness::Kill(p);
        return 4;
    }
    DWORD code = harness::CloseAndWait(p, w);
    if (code == STILL_ACTIVE) {
        std::fprintf(stderr, "zrshot: the program did not end after WM_CLOSE\n");
        harness::Kill(p);
        return 5;
    }
    return static_cast<int>(code);
}
