#pragma once

#include "tests/harness/harness.h"

#include <string>
#include <vector>

extern std::string gProgramPath;

// A probe program built beside the test executable.
std::string ProbeBeside(const char* exe);
// The planner probe: the real program with the tests' package, in a folder of its own.
std::string PlannerPath();
// The visible pop-up menu window (class #32768) of the process, or null after the timeout.
HWND WaitForPopupMenu(DWORD pid, DWORD timeoutMs);
// The drawing canvas: the right-most visible canvas of the main window (the toolbox is left of
// it), or null.
HWND DrawingCanvas(HWND window);
