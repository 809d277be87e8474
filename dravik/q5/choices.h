// What a new object of the series takes from the toolbox choices in force when it was picked:
// a section's depth, height, wall hanging and uprights, and from ShelfLookupTable of q5.db the
// widths and heights it may take; the height code of article keys; the colours, wheel kind,
// fitting length and sliding-door measures of the other catalogue objects.
#pragma once

#include <cstdint>

struct DravikColor;
struct Snapper;

// The toolbox page the object was picked from: its SelectPkg, else "DravikQ5".
const char* DravikQ5SelectingToolbox(const Snapper* obj);

// ---- Sections: sizes and heights ----
void DravikQ5SetTypesFromChoices(Snapper* section);
void DravikQ5SetDepthFromChoice(Snapper* section);
void DravikQ5SetHeightFromChoice(Snapper* section);
// Widths from the colour's and depth's row, then the width kept valid.
void DravikQ5BuildValidWidths(Snapper* section, const DravikColor* colour, double depth);
void DravikQ5BuildValidHeights(Snapper* section, const DravikColor* colour, double depth,
                               int32_t wall, int32_t uprightType);
// The heights of one end, rebuilt unless they are the wall heights already.
void DravikQ5UpdateWandHeights(Snapper* section, int32_t left);
void DravikQ5SetWireShelfDepth(Snapper* shelf);
// The code of the gable height (metres) in the height table of the section's colour and depth,
// or of the wall heights; "" when there is none. The text lives with the database.
const char* DravikQ5GetHeightCode(Snapper* section, double height, int32_t wall);
int32_t DravikQ5IsAlignShelfBack();

// The colour named by a colour-style choice: its code, of the "Other" entry the code picked in
// its tree; 0 and "" when the page has no such choice.
int32_t DravikQ5CChoiceColorName(const char* toolbox, const char* choice, char* out, int32_t size);

// ---- Colours and defaults ----
// The selection of the choice when the object was picked from the named page; null when that
// page's choice has nothing selected; the fixed name otherwise.
const char* DravikQ5GetWoodCabinetColor(const Snapper* obj);
const char* DravikQ5GetCabinetWSFColor(const Snapper* obj);
const char* DravikQ5GetCabWSFrontColor(const Snapper* obj);
const char* DravikQ5GetCabWSFrontGlassColor(const Snapper* obj);
const char* DravikQ5GetPralveCabinetColor(const Snapper* obj);
const char* DravikQ5GetPralve2CabinetColor(const Snapper* obj);
const char* DravikQ5GetGlassDoorColor();

void DravikQ5SetSindorWoodColor(Snapper* obj);
void DravikQ5SetSindorFrameColor(Snapper* obj);
void DravikQ5SetWoodPlateColor(Snapper* obj);
void DravikQ5SetGlassPlateColor(Snapper* obj);
void DravikQ5SetTopdecoColor(Snapper* obj);
void DravikQ5SetWoodCabinetColor(Snapper* obj);
void DravikQ5SetCabinetWSFColor(Snapper* obj);
void DravikQ5SetCabWSFrontColor(Snapper* obj);
void DravikQ5SetCabWSFrontGlassColor(Snapper* obj);
void DravikQ5SetAluFrameColor(Snapper* obj);
void DravikQ5SetGlassDoorColor(Snapper* obj);
void DravikQ5SetPralveCabinetColor(Snapper* obj);
void DravikQ5SetPralve2CabinetColor(Snapper* obj);
void DravikQ5SetDeskColor(Snapper* obj);
void DravikQ5SetETVShelfColor(Snapper* obj);

void DravikQ5InitWheelType(Snapper* obj);
void DravikQ5SetVospetLength(Snapper* obj);
void DravikQ5SetSlidingDoorType(Snapper* obj);
void DravikQ5SetSlidingDoorHeight(Snapper* obj);
void DravikQ5SetPralveSlidingDoorHeight(Snapper* obj);
// The sliding rail sets' heights, UpThick and DownThick from the page's height choice, each line
// by its own table: "H208" 2.034, "H117" 1.119, any other 0.753 (the leaf's height with its board).
void ApplySlidingDoorHeightChoice(Snapper* obj);
void DravikQ5ApplyPralveDoorHeight(Snapper* obj);

// Stores the standard colour of the name in the property (the property keeps its own copy).
void DravikQ5PutStdColor(Snapper* obj, const void* symbol, const char* name);
