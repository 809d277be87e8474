// AreaRoomTextField: the label of a rectangular or polygonal room. A filled box with the room's
// lines centred in it, a button in its upper right corner, and a leader from the box's nearest
// corner to the nearest corner of the room's outline. It is tied to its room by an invisible
// connection at the room's attach InvisibleConnect, never rotates and is highlighted with it.
// Not yet: dragging the label away from its room keeps its offset (the drag slots), and the
// button does not open the Room dialog, which is not built.
#pragma once

#include <cstdint>

struct Snapper;

void InitAreaRoomTextFieldClass();
// A new label for the room on layer 8, highlighted, tied to the room and recorded as its
// TextField; null when the label class is missing or the room is not alive.
Snapper* MakeAreaRoomLabel(Snapper* room);
void ReshapeAreaRoomLabel(Snapper* label);
