// Polygonal rooms drawn line by line. PolyRoomLine is one edge: clicked corner after corner, each
// new line starting at the end of the last; the drop that puts the last end on the first base
// closes the loop and makes a PolyRoom on it, in the same undo step as every line of the loop.
// The lines then hide and serve as corner handles: dragging one (PolyRoomSnapStretchClass) moves
// that corner and its two edges. PolyRoom draws the outline through the corners, takes the
// objects inside it and carries a label like the rectangular room.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Snapper;

void InitPolyRoomLineClass();
void InitPolyRoomClass();
void InitPolyRoomSnapStretchClass();

int32_t IsPolyRoomLine(const Snapper* obj);
// Closed when every line of the line's connected chain has a previous line.
int32_t IsPolyRoomClosed(Snapper* line);
// A PolyRoom on the line's RoomConnect attach, dropped; null when the class is missing.
Snapper* CreatePolyRoom(Snapper* line);
void FindNeighbourLines(Snapper* line, Snapper** previous, Snapper** next);
// The room's corners in its own coordinates, in order along the loop from its origin.
std::vector<PointValue> GetPolyRoomCorners(Snapper* room);
void ReshapePolyRoom(Snapper* room);
// Moves the corner at the line's base to p (drawing coordinates): the previous line ends there,
// the line starts there and still ends on the next line's base; the room keeps its origin on a
// corner and searches its members again.
void StretchPolyCorner(Snapper* line, PointValue p);
