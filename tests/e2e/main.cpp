// The end-to-end tests take the program's path as their first argument.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

std::string gProgramPath;

std::string ProbeBeside(const char* exe)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + exe;
}

std::vector<HWND> VisibleChildren(HWND parent, const char* className)
{
    struct Search {
        const char* name;
        std::vector<HWND> found;
    } search {className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (harness::ClassName(child) == s->name && IsWindowVisible(child))
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int main(int argc, char** argv)
{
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
