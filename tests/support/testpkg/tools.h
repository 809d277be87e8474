// The test package's objects for the editing tools, as a product package would make them: a
// colour box that others stand on and whose paint command reaches the object, its group or the
// whole drawing, and a cup that stands on whatever it is dropped on.
#pragma once

#include <cstdint>

// The fill colours (0x00RRGGBB, as a screen capture reads them).
constexpr uint32_t kColourBoxFill = 0x9BC8E6;
constexpr uint32_t kColourBoxPainted = 0x46A046;
constexpr uint32_t kCupFill = 0xC85050;
// The colour box's size in metres; its top is where things stand on it.
constexpr double kColourBoxWidth = 0.4, kColourBoxDepth = 0.3, kColourBoxHeight = 0.45;
constexpr double kCupSize = 0.2;

// With the probe's argument "report", every drop and paint rewrites this file in the user's data
// folder: one line per object of the drawing, "<class> <layer> <layer2> <z> <painted> <x> <y>".
constexpr const char* kToolsReportName = "tools-report.txt";

// The classes' lazy makers (the package's set-up).
void InitTestToolClasses();
// Their toolbox entries, after the boxes' (the package's toolbox).
void DefineTestToolEntries();
