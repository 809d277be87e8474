// The tests' series, package "TestSeries" below DravikMain, never shipped: small classes derived
// from the product's base classes as a series derives its catalogue, so that the bases run in
// the real program without the firm's series. A plan section (Dravik2D) 0.4, 0.6 or 0.8 wide
// whose elevation object (Dravik25D) it places 3 m below itself and joins to its neighbours', a
// vertical accessory that hangs on a gable, a shelf and a wheel; their page of the toolbox.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/geom.h"

struct Snapper;
struct View;

constexpr const char* kTestSeriesName = "TestSeries";
constexpr double kTestSectionDepth = 0.4;
constexpr double kTestSectionHeight = 1.2;
// Where a section's elevation object stands below it.
constexpr double kTestElevationDrop = 3.0;
// The sections' fill in the plan and the carcasses' wood (0x00RRGGBB), for finding them.
constexpr unsigned kTestSectionColour = 0xB4D2AA;
constexpr unsigned kTestCarcassColour = 0xDEB887;

// The package's creator (after DravikMain's in the program's list).
void InitTestSeriesPkg();

// A plan section of the width and depth put down at the point (the section's left end) with the
// rotation, as a drop from the toolbox puts it: its elevation object made and joined.
Snapper* PlaceTestSection(View* view, double width, double depth, PointValue at, double rotation);
// A vertical accessory hung on the elevation object's left gable line, the height above its foot.
Snapper* HangTestAccessory(View* view, Snapper* elevation, double height);
// The section's elevation object stacked into the carrier's at the offset along its top line.
void StackTestSection(Snapper* section, Snapper* carrier, double offset);

// The first plan section of the width in the view, or null.
Snapper* FindTestSection(View* view, double width);

// One line per section of the drawing: its class, position, width, the order it was made in,
// both gables' draw and own flags, its wheel type and its elevation's drawing order; one per
// other object of the series (class, position, drawing order). Sorted.
std::string DescribeTestSeries(View* view);
