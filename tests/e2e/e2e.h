#pragma once

#include "tests/harness/harness.h"

#include <string>
#include <vector>

extern std::string gProgramPath;

// A probe program built beside the test executable.
std::string ProbeBeside(const char* exe);
// The visible children of one window class under a window, in Z order.
std::vector<HWND> VisibleChildren(HWND parent, const char* className);
// The visible pop-up menu window (class #32768) of the process, or null after the timeout.
HWND WaitForPopupMenu(DWORD pid, DWORD timeoutMs);
// The drawing canvas: the right-most visible canvas of the main window (the toolbox is left of
// it), or null.
HWND DrawingCanvas(HWND window);
