// The chain geometry of polygonal outlines drawn line by line (poly room lines, revision-cloud
// arcs): each line runs from its base to its end, and the next line's base lies on its end. The
// closure test, the corners in order along the loop and the outline graphs of a closed loop, apart
// from the objects that carry them.
#pragma once

#include <cstddef>
#include <vector>

#include "kernel/basic/geom.h"

struct Graph;

struct ChainLine {
    PointValue base;  // drawing coordinates
    PointValue end;
};

// Points within 1e-10 in both coordinates.
bool IsSameChainPoint(PointValue a, PointValue b);
// Closed when every line has a previous line (one whose end lies on its base).
bool IsChainClosed(const std::vector<ChainLine>& lines);
// The corners of a closed loop in order along it, starting with the base of line start and
// following each line to the next; empty when the lines do not form one simple loop.
std::vector<PointValue> ChainCorners(const std::vector<ChainLine>& lines, size_t start);
// The signed area of a polygon (positive counter-clockwise in x right, y up).
double ShoelaceArea(const std::vector<PointValue>& corners);

// The outline of a room through the corners (local coordinates), closed back to the first: a
// filled path with id GPath, line colour index 21, of the line type given.
Graph* MakeChainOutlineGraph(const std::vector<PointValue>& corners, int lineType);
// The selection outline: along every edge from the origin through the corners a band of width w
// that reaches w/2 beyond both ends.
Graph* MakeChainBandGraph(const std::vector<PointValue>& corners, double w);

struct Snap;
struct Attach;
struct Snapper;

// The handles of a chain line (or revision-cloud arc), in order: LineEnd at the origin, LineBase
// at the end point, the corner handle at the origin (snap class PolyRoomSnapStretchClass). Given
// a list, it is reshaped in place; end is the line's end point in its own coordinates.
Snap* MakeChainLineSnaps(Snap* previous, PointValue end);
// Its attaches, in order: InvisibleConnect, LineBase at the origin, LineEnd at the end point,
// RoomConnect (only with room: a room closes on it), left for drawing objects.
Attach* MakeChainLineAttaches(Attach* previous, PointValue end, bool room);
