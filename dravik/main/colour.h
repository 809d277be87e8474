// The firm's finishes: a DravikColor names a finish of the standard colour table or carries a
// colour given by value, and is stored with the drawing in a binary form of its own.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/common/prop.h"

struct DravikColorPart {
    rgb color;
    char* name;  // owned
};

// Exactly one part is set by every constructor; the colour owns it.
struct DravikColor {
    DravikColorPart* standard;
    DravikColorPart* second;
};

// A stored name longer than this is cut there; the rest of it is still read past.
constexpr int32_t kDravikColorNameSize = 400;

DravikColorPart* DravikNewColorPart(rgb color, const char* name);
// The finish of the standard table (numbered colour 30 when the table lacks it, name kept).
DravikColor* DravikNewStdColor(const char* finish);
// Take the part; no part reports and gives none.
DravikColor* DravikNewColorStd(DravikColorPart* part);
DravikColor* DravikNewColorSecond(DravikColorPart* part);
// A copy of the standard part, else of the second; none for none or a colour with neither.
DravikColor* DravikCopyColor(const DravikColor* color);
// Frees the colour, its parts and their names and clears the pointer; null does nothing.
void DravikDeleteColor(DravikColor** color);
rgb DravikGetColorRgb(const DravikColor* color);
const char* DravikGetColorName(const DravikColor* color);
rgb DravikGetStdColorRgb(const char* finish);
rgb DravikLightBlueRgb();
rgb DravikLightGreenRgb();

// Writes each part that is set; 0 for no colour (nothing written).
int32_t BinSaveCustomColor(const DravikColor* color);
// Reads one stored colour; none for kind 0, and for a kind that is not one (signalled).
DravikColor* BinLoadCustomColor();

// The property methods of the colour properties.
void DravikColorPropSave(PropertyHolder* holder, intptr_t value);
void DravikColorPropFree(PropertyHolder* holder, intptr_t value);
void DravikColorPropLoad(PropertyHolder* holder, intptr_t* cell);
void DravikColorPropCopy(PropertyHolder* holder, intptr_t* cell);
// Registers the four methods for a property symbol.
void DravikRegisterColorProp(EnumSym symbol);
