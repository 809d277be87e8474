// The sink: a steel worktop with a basin that sits on the sink place of a kitchen cabinet (door
// type 6) and takes the place of the horizontal accessories on the cabinet's top line: it
// refuses a cabinet whose top line or sink place is taken, and while it is there the line takes
// nothing. Drawn in front of the cabinet, listed as "Q5 Sink".
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snap;
struct Snapper;

void InitSinkClass();

// The worktop W x D x H in the colour with the basin and two small squares on it; the plain top
// is the worktop alone.
Graph* DravikQ5NewSinkGraph(double w, double d, double h, rgb colour);
Graph* DravikQ5NewSinkTopGraph(double w, double d, double h, rgb colour);
// The one snap Sink at the projection of (W/2, 0, H), its marker drawn at (W/2, D, 0).
Snap* DravikQ5MakeSinkSnaps(Snap* list, double w, double d, double h);
// 1 when the cabinet takes a sink now: its sink place is free and nothing stands on its top
// line (a cabinet without that line takes one).
int32_t DravikQ5CabinetTakesSink(Snapper* cabinet);
