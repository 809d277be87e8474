// Small helpers of the elevation sections that the main and the compact series share.
#pragma once

struct Snapper;

// UpThick and DownThick of a 2.5D section: half its plan section's width, plus 0.0125 at an end
// that has no neighbour sharing the gable (the right end at angle 0, the left at pi).
void DravikPutEndThicks25D(Snapper* section);
// The updateRefLayer2 slot of the 2.5D sections: the section waits, once, for the deferred
// layer-2 update.
void Dravik25DUpdateRefLayer2(Snapper* section);
// Moves the object on the section's Sliding line by (dx, dy) when its left snap is connected to
// the section, its own connections broken for the time of the move; otherwise nothing.
void MoveSlidingAlong(Snapper* section, double dx, double dy);
