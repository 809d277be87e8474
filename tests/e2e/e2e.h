#pragma once

#include "tests/harness/harness.h"

#include <string>
#include <vector>

extern std::string gProgramPath;

// A probe program built beside the test executable.
std::string ProbeBeside(const char* exe);
// The visible children of one window class under a window, in Z order.
std::vector<HWND> VisibleChildren(HWND parent, const char* className);
