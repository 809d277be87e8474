// VerticalAcc, the series' base of accessories that hang with their left snap on an upright line
// of a 2.5D section (LeftVert, LeftVert2, RightVert and its twin) at a free place the line
// decides: their stand-on height, grab point, 3D position on the carrier, the height of what
// stands on them, and the carrier's plan drawn again when they show a graph on it.
#pragma once

#include <cstdint>

struct Attach;
struct Snapper;

void InitVerticalAccClass();
int32_t DravikQ5IsVerticalAcc(Snapper* obj);
// StandOnThick := the largest height of the horizontal accessories on the ShelfHor line, or 0.
double DravikQ5FitStandOnThick(Snapper* obj);
// The place test of the line search: the upright allows the accessory there.
int32_t DravikQ5IsVerticalAccPosOk(Snapper* obj, Attach* line, double x, double y);
// A vertical accessory or a wall line block: what an accessory on a line may not overlap.
int32_t DravikQ5IsVerticalAccOrBlock(Snapper* obj);
// Deletes a piece hung in a section with what hangs on it (a bar's hangers, a wardrobe's shelves
// and bar), one undo step; the section stays.
void DravikQ5DeleteHungPiece(Snapper* obj);
// Cuts such a piece as Delete takes it: the clipboard gets what Copy gives it, the piece and what
// hangs on it go in one undo step and the section keeps its elevation. Nothing goes when the copy
// failed.
void DravikQ5CutHungPiece(Snapper* obj);
