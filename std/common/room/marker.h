// The room marker Room: a box with the room's lines and a handle, without an outline; objects
// are given to it explicitly. While a marker is the highlighted room (selected, or the room of a
// selected member), every object dropped into the drawing joins it; deleting it leaves its
// members without a room. A click on its handle opens the Room dialog, a double click away from it
// distributes the room (distr.h). Not yet: the queued highlighting of its members.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

void InitRoomMarkerClass();
// Rebuilds the marker's graphs, handle and attaches from its record and the preferences.
void RebuildRoom(Snapper* marker);
// The marker's box in its own coordinates, from its lines at the view's scale, with its margin.
RectValue GetRoomMarkerBox(const Snapper* marker);
// Whether the point (drawing coordinates) lies on the handle triangle in the box's upper right
// corner.
int32_t IsRoomHandleHit(const Snapper* marker, PointValue p);
Snapper* GetHighlightedRoom();
void SetHighlightedRoom(Snapper* marker);
