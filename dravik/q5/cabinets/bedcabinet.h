// The bed cabinet: a cabinet of the series 1.019 wide out of which a bed folds. It hangs on the
// left upright of a section exactly 0.021 wider than itself whose section has wheels of type 1,
// at a free place found from the line's foot up; a double click or its menu folds the bed out
// (side panels, posts, mattress and pillow before the carcass) and in. While the bed is out the
// plan of the section shows its footprint, 2.1 long, which "Backward" turns to the other side.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct pseq;
struct Snap;
struct SnapAngle;
struct Snapper;

void InitBedCabinetClass();

// 1 while the page's wood colour choice is "BeechFoil".
int32_t DravikQ5WoodChoiceIsBeechFoil(Snapper* obj, void* reason);

// The carcass with its shelves and the closed fronts, or the bed folded out before it.
Graph* DravikQ5NewBedCabinetGraph(Snapper* obj, double w, double d, double h);
// The carcass in the pick colour with the doors of the door type (none for the bed's 9).
Graph* DravikQ5NewBedCabinetDoorGraph(Snapper* obj, double w, double d, double h, int32_t doorType);
// One half of the closed front: the panel, its inset and its edges.
Graph* DravikQ5NewBedHalfFront(double w, double d, double h, double t, uint32_t colour);
// The footprint in the plan, relative to the middle of the section's back; none while the bed is
// folded in.
Graph* DravikQ5NewBedFootprint(Snapper* obj);
// The snaps left, left2 and none (the first alone active).
Snap* DravikQ5MakeBedSnaps(Snap* list, Snapper* obj, double w, double d, double h);
void DravikQ5ReshapeBedCabinet(Snapper* obj);
// The drag step's first pass shifts the point and runs the step again; inside it the second pass
// places the cabinet where DravikQ5BedPlace finds room.
int32_t DravikQ5BedDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement);
enum BedPlace : int32_t {
    kBedTakes,
    kBedRefusedHere,  // no room on the line: refused at the nested step's point
    kBedRefused,      // refused at the point the first pass saved
};
// The free place on the line from its foot (its first end), 0.2215 and the height up; taken
// only in a section 0.021 wider and no shallower than the cabinet whose WheelType is 1, the
// place on that section's upright and not pushed up from the start.
int32_t DravikQ5BedPlace(Snapper* obj, Attach* line, PointValue* place);
// 1 while a drag step of a bed cabinet runs its second pass.
int32_t DravikQ5BedSecondPass();
void DravikQ5BedClick(Snapper* obj, PointValue p);
void DravikQ5BedMenu(Snapper* obj, pseq* items, PointValue p);
// The menu's callback: the selected cabinet (or the one of a selected shelf) folded.
void DravikQ5ToggleBed();
