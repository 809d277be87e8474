// The CD rack that stands in a drawer of the series: its one snap, by which it sits on the
// drawer's filing place. The rack itself comes with the drawers that offer that place.
#pragma once

struct Snap;

// The snap center of type FilingAcc at the rack's origin, facing down the drawing; given a list,
// its snap is reshaped in place and the list answered.
Snap* MakeCDRackSnaps(Snap* list);
