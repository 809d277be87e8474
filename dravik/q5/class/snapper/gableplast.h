// GablePlast, the thin milk-white panel that hangs on a gable line of a 2.5D section below its
// snap point, at a free place of the line. Panels are sold in packs of 12: every panel of a room
// carries its share of the packs the room needs, so that the list line shows whole packs.
#pragma once

#include <cstdint>

struct Graph;
struct PropertyHolder;
struct Snap;
struct Snapper;
struct View;

void InitGablePlastClass();
int32_t IsGablePlast(Snapper* obj);
// The accept filter of the line search: gable plastics keep clear of each other only.
int32_t IsGablePlastAccept(Snapper* obj);
// The panel of the holder's sizes and frame colour (the class or the object).
Graph* MakeGablePlastGraph(void* ignored, const PropertyHolder* holder);
Snap* MakeGablePlastSnaps(Snap* list, const PropertyHolder* holder);
// Whether the main object of what the panel hangs on lies in the room; hung on nothing (or on
// nothing alive), the panel counts as in every room.
int32_t DravikQ5IsInSameRoom(Snapper* obj, Snapper* room);
// The dropped panels of the view in the room (all colours); counted once a list build.
int32_t DravikQ5CountGablePlasts(View* view, Snapper* room);
// The panel's share of its owner's room's packs: ceil(n / 12) / n.
double GablePlastQuantity(Snapper* panel, Snapper* owner);
