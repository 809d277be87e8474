// The CD rack that stands in a drawer of the series: a flat chrome wire frame of three
// compartments, each with a line on which CDs stand, sitting on the drawer's filing place.
#pragma once

#include <cstdint>

struct Attach;
struct Graph;
struct Snap;
struct SnapAngle;
struct Snapper;
struct PointValue;

// The snap center of type FilingAcc at the rack's origin, facing down the drawing; given a list,
// its snap is reshaped in place and the list answered.
Snap* MakeCDRackSnaps(Snap* list);
// The rack's look with n dividers across its compartment band (10 drawn, 5 in the toolbox).
Graph* DrawCDRack25D(Snapper* rack, int32_t n);
// The drawing and the outline box; both empty without a rack.
Graph* MakeCDRackGraph(Snapper* rack);
Graph* MakeCDRackGraph2(Snapper* rack);
// The three CD lines CDLine1..3 in the compartments' middles, stepped at a fifteenth of the band;
// given a list, they are reshaped in place. Answers the first.
Attach* MakeCDRackAttaches(Attach* list, Snapper* rack);
// Refused when wider than the drawer or on a walled end's line; else its z (down from the
// drawer's top) follows the holder's height, 0.013 above its floor, and the parent snaps it.
int32_t CDRackDoSnap(Snapper* rack, PointValue p, const SnapAngle* placement);
// The CDs on the lines, last line first, each given the next second layer from n on; answers the
// next free one.
int32_t CDRackUpdateStackLayer2(Snapper* rack, int32_t n);
void CDRackGetRef3DPos(Snapper* rack, Attach* attach, double* x, double* y, double* z);
void DefineCDRackClass();
