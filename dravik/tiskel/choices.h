// What a new object of the compact series takes from its page's choices, the heights and widths
// an upright may take (UprightLookupTable of tiskel.db and the tables its rows name), the height
// codes of the gable articles, and the rules for what may stand above a gable's top.
#pragma once

#include <cstdint>

struct Attach;
struct DravikColor;
struct Snapper;

// 1 when the page aligns shelves at the back.
int32_t DravikTiskelIsAlignBack();
// 0.187 for the shallow choice "19", 0.367 for anything else (also without the page).
double DravikTiskelChosenDepth();
void DravikTiskelPutShelfDepth(Snapper* obj);
void DravikTiskelPutPlateColor(Snapper* obj);
void DravikTiskelPutMetalShelfColor(Snapper* obj);
void DravikTiskelPutChromeFrame(Snapper* obj);
void DravikTiskelPutGlassDoorColor(Snapper* obj);

// Heights (Widths) from the table of the colour's and depth's row, in the byte order of that
// table's keys, then the sizes kept valid. A missing row, or a table that gives no size, leaves
// the list as it was (the debug console says so, once per key).
void DravikTiskelBuildValidHeights(Snapper* obj, const DravikColor* colour, double depth);
void DravikTiskelBuildValidWidths(Snapper* obj, const DravikColor* colour, double depth);
// The code of the height (metres) in the height table of the upright's colour and depth: of
// equal heights the row whose key sorts last; "" without a row.
const char* DravikTiskelGetHeightCode(Snapper* upright, double height);

// The top decoration over the section's top-left (left non-zero) or top-right corner, or null.
Snapper* DravikTiskelFindTopdecoAt(Snapper* section, int32_t left);
int32_t DravikTiskelHasTopdecoOverLowerGable(Snapper* section);
// 1 when the point (drawing coordinates) lies above a gable top of the line owner's section.
int32_t DravikTiskelIsAboveGableTop(Attach* line, double x, double y);
// The free-place test of the series' accessories: above a gable top only where no top
// decoration stands over the lower gable.
int32_t DravikTiskelAcceptAccessoryPos(Snapper* obj, Attach* line, double x, double y);
