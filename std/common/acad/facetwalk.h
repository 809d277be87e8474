// The 3D kernel's export walk as the CAD exports take the plan's bodies through it: the
// transform of each primitive along the tree (the facets of a surface share the surface's, which
// is applied already), a polygon's corners placed by it, and the run over a set of objects, each
// body built, faceted and walked. The exporter derives its own record from the walker.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/t3d/export3d.h"

struct HashTable;

// Row vectors: p' = p M, the translation in the last row.
using RowMatrix4 = std::array<double, 16>;
inline constexpr RowMatrix4 kRowIdentity {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// a, then b.
RowMatrix4 MultiplyRows(const RowMatrix4& a, const RowMatrix4& b);

struct FacetWalker : PrimExporter3D {
    std::vector<RowMatrix4> matrices;  // the current primitive's world transform on top
    std::vector<Obj3D> primitives;
    std::vector<std::array<double, 3>> corners;  // of the polygon being walked, placed
    bool facetsNext = false;
};

// The primitive's own transform, then the parent's.
RowMatrix4 PrimWorldMatrix(FacetWalker* walker, Obj3D primitive, const RowMatrix4& parent);
// The primitive's content walked with that transform on the stacks.
void WalkPrimAt(FacetWalker* walker, Obj3D primitive, const RowMatrix4& world);
// The polygon's corners into walker->corners.
void WalkPolygonCorners(FacetWalker* walker, const LiContentsPolygon* polygon);
// The operations: the exporter's primitive and polygon handlers, the walker's own for the rest.
PrimVisitorOps3D FacetWalkOps(void (*primitive)(PrimExporter3D*, Obj3D),
                              void (*polygon)(PrimExporter3D*, const LiContentsPolygon*));
// The run over the objects (a hash set of snappers), their shapes built at the quality.
void RunFacetWalk(FacetWalker* walker, const HashTable* objects, int32_t quality = 0);

// A polygon as walked, kept until its object is done: its primitive, its corners placed, and what
// the exporter keeps with it (a layer).
struct WalkedFace {
    Obj3D primitive;
    std::vector<std::array<double, 3>> corners;
    int64_t tag;
};
// An object's faces: each closed part of its body (faces joined by shared corners) that encloses
// a negative volume (built inside out) turned round, so that every exported body shows its
// outside; open and flat parts are left as they are.
void WindOutward(std::vector<WalkedFace>* faces);
// Per face, its edges (bit i: corner i to the next) that only cut a flat face of the body into
// facets: each is shared with another facet of the same primitive and tag lying in the same plane
// and facing the same way. A reader hides them, so the plan shows the body's outline, not its
// triangles.
std::vector<uint32_t> InnerFacetEdges(const std::vector<WalkedFace>& faces);
