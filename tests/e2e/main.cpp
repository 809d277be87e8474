// The end-to-end tests take the program's path as their first argument.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

// Starts the test run once the program's path is known to exist, and gives the tests lookups for
// probe programs and for windows of another process. main fills this global before any test runs.
// The window lookups identify windows by class name and return null when nothing matches.
std::string gProgramPath;

std::string ProbeBeside(const char* exe)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + exe;
}

std::string PlannerPath() { return ProbeBeside("planner\\zrplan.exe"); }

HWND DrawingCanvas(HWND window)
{
    struct Search {
        HWND best = nullptr;
        // Starts left of real screen positions, so a canvas on a monitor with negative coordinates
        // still wins; on equal left edges the first one enumerated stays.
        LONG left = -100000;
    } search;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            RECT r {};
            GetWindowRect(child, &r);
            if (harness::ClassName(child) == "zr-canvas" && IsWindowVisible(child) &&
                r.left > s->left) {
                s->best = child;
                s->left = r.left;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.best;
}

HWND WaitForPopupMenu(DWORD pid, DWORD timeoutMs)
{
    struct Search {
        DWORD pid;
        HWND found = nullptr;
    } search {pid};
    // Looks before it sleeps: a timeout of 0 checks exactly once, 100 checks three times.
    for (DWORD waited = 0; waited <= timeoutMs; waited += 50) {
        EnumWindows(
            [](HWND w, LPARAM data) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                // #32768 is the window class Windows gives its pop-up menus.
                if (owner == s->pid && IsWindowVisible(w) && harness::ClassName(w) == "#32768") {
                    s->found = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(50);
    }
    return nullptr;
}

int main(int argc, char** argv)
{
    // Must come before argc is tested: GoogleTest removes its own flags, leaving the path as
    // argv[1].
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: test_e2e PATH-OF-zr.exe\n");
        return 2;
    }
    gProgramPath = argv[1];
    // A wrong path would make every test wait for a window that never comes.
    if (GetFileAttributesA(gProgramPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "test_e2e: no program at %s\n", gProgramPath.c_str());
        return 2;
    }
    return RUN_ALL_TESTS();
}
