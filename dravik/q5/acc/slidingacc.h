// The plan symbols of the sliding rail sets: SlidingAcc for the series' own rail set and
// SlidingAccPralve for the Pralve frame. The rail set makes its symbol when it is hung; the symbol
// draws one panel of its width on the plan section's sliding attach, keeps off the ends that
// stand against a wall, and lists the rail, the door on it and the rails that come with the door.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct ItemList;
struct Snap;
struct Snapper;

void InitSlidingAccClass();
void InitSlidingAccPralveClass();

// The rail set that made the symbol (its ref); none for a symbol read or pasted without it.
Snapper* SlidingAccRailOf(const Snapper* symbol);
// The door hung on the symbol's rail set; none without one.
Snapper* SlidingAccDoorOf(const Snapper* symbol);
// The door's height code: 208, 117 or 80.
int32_t SlidingAccHeightCode(double height);

Graph* BuildSlidingAccGraph(Snapper* obj, double w, rgb colour);
Snap* MakeSlidingAccSnap(Snap* list);
