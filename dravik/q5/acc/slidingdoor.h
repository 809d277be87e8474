// The plan symbol of a 2.5D sliding door: its two panels side by side on the plan section's
// sliding attach and a marker where the moving door stands. The door makes it when it is hung;
// the symbol reads its sizes, finish and leaf position from the door and gives the door's
// article. Also the panel picture and the carrying point the rail symbols share.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snap;
struct Snapper;

void InitSlidingDoorClass();

// The linked 2.5D door while it is alive; none for a symbol read or pasted without it.
Snapper* SlidingDoorOf(const Snapper* symbol);
// The door's article key: "Q5 SlidingDoorH<203|111>" for a glass leaf, else
// "Q5 FrameSlidingDoorH<203|111>W<cm>". Answers the key's length.
int32_t SlidingDoorKey(const Snapper* door, char* key, int32_t size);

Graph* BuildSlidingPanelGraph(double w, rgb colour);
Graph* BuildSlidingDoorGraph(Snapper* obj, double w, rgb colour);
Graph* BuildSlidingDoorGraph2(Snapper* obj, double w, rgb colour);
Snap* MakeSlidingDoorSnaps(Snap* list, Snapper* obj, double w);
Attach* MakeSlidingCarryAttach(Attach* list);
// The symbol's own settings entry: the finish of the pair, the parent's enter, a reshape.
void EnterSlidingSymbol(Snapper* obj, PointValue p);
