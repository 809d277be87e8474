// Snap classes of the standard package that other classes give to their handles: two that only
// change the size at which a handle is drawn (small handles of kitchen accessories, large ones
// kept by name) and the snapshot's stretch class, whose first drag of a new snapshot spans the
// rectangle from its corner to the pointer in any direction.
#pragma once

struct Snap;

// The user's snap size, at most 0.5 (small) or at least 1.9 (big).
double SmallSnapSize(Snap* snap);
double BigSnapSize(Snap* snap);

void InitSmallBasicSnapClass();
void InitBigWidthDepthStretchClass2();
void InitBigBasicSnapClass();
void InitSnapShotStretchClass();
