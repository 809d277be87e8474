// The room marker Room: a box with the room's lines and a handle, without an outline; objects
// are given to it explicitly. While a marker is the highlighted room (selected, or the room of a
// selected member), every object dropped into the drawing joins it; deleting it leaves its
// members without a room. Not yet: the handle opening the Room dialog, the double click that
// distributes the room, and the queued highlighting of its members.
#pragma once

struct Snapper;

void InitRoomMarkerClass();
// Rebuilds the marker's graphs, handle and attaches from its record and the preferences.
void RebuildRoom(Snapper* marker);
Snapper* GetHighlightedRoom();
void SetHighlightedRoom(Snapper* marker);
