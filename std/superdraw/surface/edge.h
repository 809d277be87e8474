// The pieces an outline of a surface is walked over: a straight piece, a circular arc or an
// elliptic arc cut out of a feature of the drawing's geometry, its text key (walks remember the
// pieces and features they used by it), its directions at both ends, the order of two pieces
// that leave a point along the same tangent, its split at a point, and the paths (filled area
// and outline) built from a list of them.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Feature;
struct Graph;
struct Snapper;

enum OutlineEdgeKind : int32_t {
    kEdgeLine = 1,
    kEdgeArc = 2,
    kEdgeEArc = 3,
    kEdgePoint = 4,
};

// The feature copy of an arc piece spans it counter-clockwise: first to end angle when it runs
// counter-clockwise (direction 1), end to first angle when it runs clockwise (0). Angles of an
// elliptic arc are parametric. A line's feature copy is its own segment.
struct OutlineEdge {
    PointValue start;
    PointValue end;
    double firstAngle;
    double endAngle;
    int32_t kind;
    int32_t direction;
    // The bridge to an island: the outline path moves over it, the area path draws it.
    int32_t move;
    Feature* feature;  // owned
};

struct EdgeNode {
    EdgeNode* next;
    OutlineEdge* edge;  // owned
};

OutlineEdge* NewOutlineEdge(const Feature* feature, PointValue start, PointValue end,
                            double firstAngle, double endAngle, int32_t direction, int32_t kind,
                            int32_t move);
OutlineEdge* NewLineEdge(const Feature* feature, PointValue start, PointValue end);
// A line edge from a to b on a segment of its own.
OutlineEdge* NewSegmentEdge(PointValue a, PointValue b, int32_t move);
OutlineEdge* CopyEdge(const OutlineEdge* edge);
// From its end to its start, angles swapped, direction turned.
OutlineEdge* ReverseEdge(const OutlineEdge* edge);
void DeleteOutlineEdge(OutlineEdge* edge);

// The keys: "l x0 y0 x1 y1", "a d first end cx cy r", "e d first end cx cy rx ry rot" to six
// decimals; a point's is empty. Valid until the next key of the same kind.
const char* GetEdgeText(const OutlineEdge* edge);
const char* GetFeatureText(const Feature* feature);

// Radians in [0, 2 pi): the direction of travel at the start; the direction from the end back
// along the edge.
double GetEdgeStartDirection(const OutlineEdge* edge);
double GetEdgeEndDirection(const OutlineEdge* edge);
// Of two edges leaving a point in the same direction, -1 when p is tried first, 1 when q is, 0
// when the rule does not tell them apart.
int32_t CompareTangentEdges(const OutlineEdge* p, const OutlineEdge* q);
// The edge ends at k afterwards; the piece from k to its old end is returned (null for a point).
OutlineEdge* SplitEdgeAt(OutlineEdge* edge, PointValue k);

// ---- Lists ----
EdgeNode* NewEdgeNode(OutlineEdge* edge, EdgeNode* next);
void DeleteEdgeList(EdgeNode* list);
int32_t CountEdgeList(const EdgeNode* list);

// The area path (outline 0: filled, bridges drawn) or the outline path (1: unfilled, bridges
// moved over) of the list in the surface's frame; null when the list never closes (a single
// line). Arcs and elliptic arcs are turned into the surface's frame alike.
Graph* EdgeListToGPath(const Snapper* surface, int32_t outline, const EdgeNode* list);
// The same in the frame at origin turned by rotation.
Graph* EdgeListToGPathIn(PointValue origin, double rotation, int32_t outline, const EdgeNode* list);
