#pragma once

#include "tests/harness/harness.h"

#include <string>
#include <vector>

extern std::string gProgramPath;

// The planner probe's program configured without the product package, started with "stdmain":
// the standard package is the main package (the standard planner), with its own PrintOut
// dialog, the Company menu's quotation details and calculation sheet and its price in the
// status bar.
inline constexpr char kStandardPlannerConfig[] = "$VelkArgs\n"
                                                 "$Pkgs\n"
                                                 "StdCommon\n"
                                                 "StdCommonWall\n"
                                                 "TestPkg\n"
                                                 "$Groups\n"
                                                 "Dravik\n"
                                                 "    : StdCommon\n"
                                                 "    : TestPkg\n";

// A probe program built beside the test executable.
std::string ProbeBeside(const char* exe);
// The planner probe: the real program with the tests' package, in a folder of its own.
std::string PlannerPath();
// The visible pop-up menu window (class #32768) of the process, or null after the timeout.
HWND WaitForPopupMenu(DWORD pid, DWORD timeoutMs);
// The drawing canvas: the right-most visible canvas of the main window (the toolbox is left of
// it), or null.
HWND DrawingCanvas(HWND window);
