// Slide bars: a thin window between a left and a right group of sibling windows; dragging it
// sideways moves the boundary once the button is released, an inverted band showing meanwhile
// where the bar would go. Only the vertical bar (between a left and a right group) moves.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

ZrWidget ZrCreateSlideBar(ZrWidget parent, int x, int y, int width, int height, int vertical);
// The offset a drag of dx comes to once the neighbours have limited it (0 without a record).
int ZrLimitSlideBarOffset(ZrWidget bar, int dx);
// Whether a press on the bar started a drag measurement (both sides have a neighbour).
int ZrIsSlideBarPressed(ZrWidget bar);
void ZrExitSlideBars();
