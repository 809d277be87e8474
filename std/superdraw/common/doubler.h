// The doubler (Doubler): a tool that locks onto the nearest line, arc or elliptic arc of a wall
// shape, shows it with its two parallel copies in red, lets the pointer or the arrow keys choose
// the side and the pointer or a typed value the distance, and on its second click places one
// parallel Line, HelpLine, ArcR or EArcR and is gone. The picking and the preview are shared
// with the border tool.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/core/graph/feature.h"

struct Graph;
struct Snapper;

// The segment moved sideways by the distance, to the left of its direction when left is set.
LineValue OffsetSegment(PointValue p0, PointValue p1, double distance, int32_t left);

// The nearest segment, arc (and with withEArcs elliptic arc) of a wall shape within d of p, the
// first found on a tie; false when none. Arcs and elliptic arcs count only where the direction
// from their centre to p lies on them.
bool PickWallFeature(Snapper* tool, PointValue p, double d, bool withEArcs, Feature* out);
// The squared distance by which the picking ranks a feature; negative when it does not count.
double WallFeatureSqrDistance(const Feature& f, PointValue p);
// A segment's first point, an arc's or elliptic arc's centre.
PointValue FeatureBasePoint(const Feature& f);
// The feature moved by v.
Feature MoveFeature(const Feature& f, PointValue v);
// The segment from (0, 0) to (1, 0) with its bounds and no owner.
Feature UnitSegmentFeature();

// The preview: the feature (line type 2) and its copies at the distance on both sides, all red;
// with sideMode the copy on the chosen side in line type 3. An inner copy of no positive radius
// is left out. Nodes of a feature kind outside 1-4 are reported and left out.
Graph* BuildDoublerGraph(const Feature* f, double distance, int32_t sideMode, int32_t left);
// Whether the copy at the distance on that side is a shape: an inner copy of an arc or elliptic
// arc needs a positive radius (each radius of an ellipse).
bool IsDoublerCopyValid(const Feature& f, double distance, int32_t left);
// The feature's owner while the drawing still holds it there, else null.
Snapper* LivePickOwner(const Feature& f);
// The copy placed (drawing coordinates), with the owner's properties; null when it is refused.
Snapper* PlaceDoublerCopy(const Feature& f, double distance, int32_t left);

// The side of the pointer: the signed distance from a segment (positive on the left of its
// direction) or the radius less the distance from the centre (positive inside an arc).
double FeatureSideOffset(const Feature& f, PointValue p);

// The key slot of the doubler and the border tool: with the rubber band out, an arrow key turns
// the side (both side fields locked to the other side); other keys go to the input panel.
intptr_t DoublerKey(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                    int32_t alt);
// Their right release: waiting, it places at once where the pointer is (two clicks' worth); with
// the rubber band out, it places as a click would.
intptr_t DoublerRightRelease(Snapper* shape, PointValue p);

void InitDoubler();
// The picked and the shown feature forgotten (the program's end).
void FreeDoublerFeatures();
