// Room distribution: a double click on a room marker hangs a number tag, RoomDistr, on the
// pointer. Dropped on an object, the tag gives the object's whole connected group the room (and
// takes away the no-room marks it carried), and the next tag for the same room hangs on the
// pointer, so that one group after another is clicked into the room; each drop is one undo step.
// The tag never stays in the drawing.
#pragma once

#include <string>

#include "kernel/basic/geom.h"

struct Snapper;

void InitRoomDistrClass();
// The text a tag of the room shows: its level 3, else level 2, level 1 or description, the first
// that is not empty, else the resource text "Position".
std::string GetRoomDistrText(const Snapper* room);
// A new tag of the room hangs on the pointer at p in the room's drawing window.
void StartRoomDistribution(Snapper* room, PointValue p);
void RebuildRoomDistr(Snapper* tag);
// The tag let go at p: the group of the object it met joins its room, the tag goes, the undo step
// ends, and the next tag follows the pointer while the room lives.
void DropRoomDistr(Snapper* tag, PointValue p);
