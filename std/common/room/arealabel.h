// AreaRoomTextField: the label of a rectangular or polygonal room. A filled box with the room's
// lines centred in it, a button in its upper right corner, and a leader from the box's nearest
// corner to the nearest corner of the room's outline. It is tied to its room by an invisible
// connection at the room's attach InvisibleConnect, never rotates and is highlighted with it.
// A press and release on its button opens the Room dialog. Dragged away from its room, it keeps
// its snap on the room's corner.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

void InitAreaRoomTextFieldClass();
// A new label for the room on layer 8, highlighted, tied to the room and recorded as its
// TextField; null when the label class is missing or the room is not alive.
Snapper* MakeAreaRoomLabel(Snapper* room);
void ReshapeAreaRoomLabel(Snapper* label);
// The label's box in its own coordinates, from the room's lines at the view's scale.
RectValue GetAreaRoomLabelBox(const Snapper* label);
// Whether the point (drawing coordinates) lies on the button in the box's upper right corner.
int32_t IsAreaRoomLabelButtonHit(const Snapper* label, PointValue p);
