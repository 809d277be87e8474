// The end-to-end tests take the program's path as their first argument.
#include "tests/e2e/e2e.h"

#include <gtest/gtest.h>

#include <cstdio>

std::string gProgramPath;

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: test_e2e PATH-OF-zr.exe\n");
        return 2;
    }
    gProgramPath = argv[1];
    return RUN_ALL_TESTS();
}
