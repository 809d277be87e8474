// Revision clouds: closed loops of quarter arcs drawn round a part of the plan to point it out.
// Each RevisionCloud object is one arc over the chord from its base to its end point, bulging to
// the right of it; arcs are clicked corner after corner like poly room lines, and the drop that
// puts the last end on the first arc's base closes the cloud, in one undo step with all its arcs.
// Every arc knows the cloud's first arc (StartArc), which keeps the set of all arcs (ArcSet), so
// that the cloud dialog recolours a cloud as a whole.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

void InitRevisionCloudClass();

int32_t IsRevisionCloud(const Snapper* obj);
// Follows the next arcs from the arc: closed when the walk comes back to it. Never while a
// drawing is read.
int32_t IsCloudClosed(Snapper* arc);
void FindNeighbourArcs(Snapper* arc, Snapper** previous, Snapper** next);
// The first arc of the arc's cloud, when it is alive.
Snapper* GetCloudStartArc(const Snapper* arc);
// Moves the corner at the arc's base to p (drawing coordinates): the previous arc ends there and
// the arc still ends on the next arc's base. An arc without both neighbours stays as it is.
void StretchCloudCorner(Snapper* arc, PointValue p);

// The arc over the chord from the origin to end, a path of the colour given; empty for a chord
// of no length.
Graph* MakeCloudArcGraph(PointValue end, rgb colour);
// The selection band round that arc, 0.2 to each side.
Graph* MakeCloudBandGraph(PointValue end);

// The cloud dialog (clouddlg.cpp).
void OpenRevisionCloudPopup();
