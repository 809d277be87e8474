// The fire extinguisher Fireex: a plan symbol (a disc in the colour of its surface "FireexColor"
// with a black handle) shown only while wall parts are visible, standing on what it is dropped
// onto, and one "StdComponents" article line when the package's component table knows it. Its
// toolbox entry is active only while wall parts are shown and the drawing lock is off; the
// object is locked on the drawing while the lock is on.
#pragma once

struct Graph;
struct Snapper;

// The symbol in the given fill colour (0x00BBGGRR).
Graph* MakeFireexGraph(unsigned fill);
void InitFireexClass();
