// DVDMediaShelf and CDMediaShelf, the pull-out wire trays for disc cases that hang in a section
// like a shelf: a double click opens or closes one (the open tray drawn 0.7 of its depth
// forward), and the discs on its rows CDLine1 ... CDLine6 travel with it.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitDVDMediaShelfClass();
void InitCDMediaShelfClass();
int32_t IsDVDMediaShelf(Snapper* obj);
int32_t IsCDMediaShelf(Snapper* obj);
void DefineDVDMediaShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
void DefineCDMediaShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);

// The tray drawings (toolbox 1: the toolbox sample's sparser wires).
Graph* MakeDVDMediaShelfShape(double w, double d, double h, rgb colour, int32_t open,
                              int32_t toolbox);
Graph* MakeCDMediaShelfShape(double w, double d, double h, rgb colour, int32_t open,
                             int32_t toolbox);
// The builders of the classes: a list to reshape or none, the object or none, the sizes, the
// colour and the open flag.
Graph* MakeDVDMediaShelfGraph(void* ignored, Snapper* obj, double w, double d, double h, rgb colour,
                              int32_t open);
Graph* MakeCDMediaShelfGraph(void* ignored, Snapper* obj, double w, double d, double h, rgb colour,
                             int32_t open);
// The second graph of the trays: the box w x d x h, moved forward when open.
Graph* MakeMediaShelfBoxGraph(void* ignored, Snapper* obj, double w, double d, double h, rgb colour,
                              int32_t open);
Snap* MakeMediaShelfSnaps(Snap* list, Snapper* obj, double w, double d, double h, rgb colour,
                          int32_t open);
Attach* MakeDVDMediaShelfAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                  rgb colour, int32_t open);
Attach* MakeCDMediaShelfAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                 rgb colour, int32_t open);
// The plan footprint (Extra2d): the tray pulled out when open, nothing when closed.
Graph* MakeMediaShelfOpenPlan(Snapper* obj);
// The double click: open or close, the carrier and the tray drawn again, the discs moved along.
void ToggleMediaShelfOpen(Snapper* obj, PointValue p);
// Off for the depths 60, 52 and 25 of the page's wire-shelf depth choice; on for any other and
// when the page has no such choice or nothing is chosen.
int32_t MediaShelfToolboxActive(Snapper* obj, void* data);
