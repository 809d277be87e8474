// The handles of windows and doors, and the moving of what hangs on a stretched side.
#pragma once

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snap;
struct SnapClass;
struct Snapper;

// The press, drag and release of WindowStretchClass.
void SetWindowStretchSlots(SnapClass* klass);
// After a handle's release: what hangs on that side moves out by the side's growth since the
// press.
void MoveStretchedSideNeighbours(Snapper* opening, Snap* handle);
// The moveNeighbors slot of openings: the offset, in the drawing, of the side the handle moved;
// the draw attaches of that side carry what is connected to them along.
void MoveOpeningNeighbours(Snapper* opening, PointValue offset, double angle, EnumSym handle);
