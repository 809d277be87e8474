// RectRoom: a room drawn as a rectangle, two clicks from the toolbox. Its first corner is its
// origin; it takes as members the objects whose bound-box centre lies inside it and searches them
// again after every move and change of size. A room drawn towards the left or upwards is turned
// into the same rectangle with a positive width and depth, its origin at the smaller corner. Its
// first drop gives it its label (AreaRoomTextField) and opens the Room dialog; a double click
// opens the dialog again.
#pragma once

#include <cstdint>

struct Snapper;

void InitRectRoomClass();
// The room's graphs, handles and attaches from its width and depth; negative sizes (a drag to the
// left or up, or a stored drawing) are normalised first.
void ReshapeRectRoom(Snapper* room);
// The global hooks through which every object finds its room after drops, drags and
// disconnections, and selecting an object highlights its room; installed once.
void InstallRoomHooks();
