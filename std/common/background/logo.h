// The maker's logo, OstravendLogo: an emblem followed by the word OSTRAVEND, drawn entirely from
// path geometry (line and arc elements) so that it scales to any width. It is stretched along
// its width, shows a frame while selected, switches to its vertical variant with bands by a
// double click (one undo step each) and stands on what it is dropped on. The standard toolbox
// offers no entry for it.
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Attach;

// The drawn logo at width w (scale w / 5.4): the selection frame while active, the bands in the
// vertical variant.
Graph* BuildLogoGraph(double w, int32_t active, int32_t vertical);
// The pick shape.
Graph* BuildLogoFrame(double w, int32_t active, int32_t vertical);
// The logo at its natural size, 5.4 wide and 1.17 high about (0, 0); inverted: every fill in the
// background colour.
Graph* BuildLogoGraphic(int32_t inverted);
Snap* MakeLogoSnaps(Snap* existing, double w);
Attach* MakeLogoAttaches(Attach* existing, double w);

void InitLogoClass();
