// The wall toolbox: the dimension choices, each a row of item buttons with an "Other" field
// shown while "Other" is picked, and the entries that insert the package's objects. A group of
// rows shows only when the classes of its entries exist (walls now; round walls, openings and
// pillars as they come), so that every entry on the page works.
#pragma once

#include <cstdint>

struct PkgObject;
struct HChoice;

intptr_t BuildWallToolbox(PkgObject* pkg);

// The changed callback of every choice: the "Other" field is filled from its pre-fill text when
// it does not read, shown and focused for "Other", hidden otherwise.
void WallChoiceChanged(HChoice* choice, const char* label, const char* name, int programmatic);

// Each "Other" field shown exactly while its choice shows "Other": the page's show shows every
// widget of the page, so this runs after it.
void ApplyOtherFieldsWanted();
