// The arrow that pictures and mirrors show to the room side while selected (and that the
// superdraw's borders and measures place): a line with a filled head.
#pragma once

struct Graph;

// A new graph of an arrow of length L along +x from the origin: a line to (L, 0) of weight 18
// and a filled head with its tip at (L, 0), L/2 long and L/5 wide. A negative L points along -x.
Graph* MakeArrowGraph(double length);
