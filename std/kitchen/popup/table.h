// The kitchen table dialog: width and depth of the selected table written into it, its group,
// the tables of its room or every table of the drawing, as one undo step. Only tables with no
// connection change: chairs, leaves and joined tables keep a table at its size.
#pragma once

#include <cstdint>

struct Snapper;

int32_t IsTable1(const Snapper* obj);

// One table sized: the width and depth go through the table's limits (the width held inside its
// minimum and maximum); recorded for the undo step, erased and refreshed. 1 when it changed.
int32_t ApplyKitchenTableSize(Snapper* obj, double width, double depth);
// The same over an area ("SelectObj", "Group", "Room", "All") as one undo step.
void ApplyKitchenTableSizeToArea(const char* area, double width, double depth);

// The dialog: built on its first opening, shown again later; it follows the selection.
intptr_t OpenKitchenTableSetup();
// Links the dialog to the table's double click, its menu entry and the package's popup slot.
void LinkKitchenTableSetup();
